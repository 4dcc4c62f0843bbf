#pragma once

#include "platform/input/TextInput.h"

namespace kwibo {

// The app's text input: one line, or with twoLine a taller multi-line
// editor with centred text. The theme reads twoLine when the input first
// enters the display list, so an owner sets it before adding it.
class KWTextInput : public platform::TextInput {
public:
    KWTextInput();
    ~KWTextInput() override;

    bool twoLine() const { return _twoLine; }
    void setTwoLine(bool twoLine) { _twoLine = twoLine; }

private:
    bool _twoLine = false;
};

} // namespace kwibo
