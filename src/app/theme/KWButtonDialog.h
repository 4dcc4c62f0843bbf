#pragma once

#include "app/theme/KWButton.h"

#include <string>

namespace kwibo {

// A button of the dialogs: its type picks the left, right or centre piece
// of the dialog's button row ("center" also for any other text). It takes
// its look from its own type alone, never from colorString, and gets no
// paddings or minimum size: the dialog sizes it.
class KWButtonDialog : public KWButton {
public:
    static constexpr const char* DIALOG_TYPE_LEFT = "left";
    static constexpr const char* DIALOG_TYPE_RIGHT = "right";
    static constexpr const char* DIALOG_TYPE_CENTER = "center";

    KWButtonDialog();
    ~KWButtonDialog() override;

    const std::string& type() const { return _type; }
    void setType(std::string type) { _type = std::move(type); }

private:
    std::string _type = DIALOG_TYPE_LEFT;
};

} // namespace kwibo
