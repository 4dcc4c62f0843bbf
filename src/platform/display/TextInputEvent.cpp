/*
 * Copies a text event field by field, and describes it by the byte count of its text.
 */
#include "platform/display/TextInputEvent.h"

namespace kwibo::platform {

std::unique_ptr<Event> TextInputEvent::clone() const
{
    return std::make_unique<TextInputEvent>(type(), text_, start_, length_);
}

std::string TextInputEvent::toString() const
{
    return formatToString("TextInputEvent") + " (" + std::to_string(text_.size()) + " bytes)";
}

} // namespace kwibo::platform
