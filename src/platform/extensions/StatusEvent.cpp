#include "platform/extensions/StatusEvent.h"

#include <utility>

namespace kwibo::platform {

StatusEvent::StatusEvent(std::string code, std::string level)
    : Event(STATUS), code_(std::move(code)), level_(std::move(level))
{}

StatusEvent::StatusEvent(const StatusEvent& other) : Event(other), code_(other.code_), level_(other.level_) {}

std::unique_ptr<Event> StatusEvent::clone() const
{
    return std::unique_ptr<Event>(new StatusEvent(*this));
}

std::string StatusEvent::toString() const
{
    // The level can carry a payload (a notification's data): only the code.
    auto text = formatToString("StatusEvent");
    text.insert(text.size() - 1, " code=\"" + code_ + "\"");
    return text;
}

} // namespace kwibo::platform
