#include "platform/device/InvokeEvent.h"

#include <utility>

namespace kwibo::platform {

InvokeEvent::InvokeEvent(std::vector<std::string> arguments) : Event(INVOKE), arguments_(std::move(arguments)) {}

InvokeEvent::InvokeEvent(const InvokeEvent& other) : Event(other), arguments_(other.arguments_) {}

std::unique_ptr<Event> InvokeEvent::clone() const
{
    return std::unique_ptr<Event>(new InvokeEvent(*this));
}

std::string InvokeEvent::toString() const
{
    // The arguments can carry links from outside: only their number is shown.
    auto text = formatToString("InvokeEvent");
    text.insert(text.size() - 1, " arguments=" + std::to_string(arguments_.size()));
    return text;
}

} // namespace kwibo::platform
