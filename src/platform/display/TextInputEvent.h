#pragma once

#include "platform/events/Event.h"

#include <memory>
#include <string>

namespace kwibo::platform {

// Text for the focused object (Stage::setFocus), not bubbling:
// - "textInput": committed UTF-8 text, to insert at the caret;
// - "textEditing": the IME's composition so far (replaces the previous one;
//   empty when it ends), with the IME's cursor start and selection length;
// - "paste": clipboard text after Ctrl+V (Cmd+V), as the system gave it.
// The focus owner also gets plain "focusIn" and "focusOut" events.
// toString() never shows the text: it may be a password.
class TextInputEvent : public Event {
public:
    static constexpr const char* TextInput = "textInput";
    static constexpr const char* TextEditing = "textEditing";
    static constexpr const char* Paste = "paste";
    static constexpr const char* FocusIn = "focusIn";
    static constexpr const char* FocusOut = "focusOut";

    TextInputEvent(std::string type, std::string text, int start = 0, int length = 0)
        : Event(std::move(type)), text_(std::move(text)), start_(start), length_(length)
    {}

    const std::string& text() const { return text_; }
    // Composition cursor and selection, in characters of text().
    int start() const { return start_; }
    int length() const { return length_; }

    std::unique_ptr<Event> clone() const override;
    std::string toString() const override;

private:
    std::string text_;
    int start_;
    int length_;
};

} // namespace kwibo::platform
