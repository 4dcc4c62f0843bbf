/*
 * Builds, copies and describes the base event.
 */
#include "platform/events/Event.h"

namespace kwibo::platform {

Event::Event(std::string type, bool bubbles, bool cancelable)
    : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable)
{}

// Copies only what the creator chose. Target, phase and the stopped and prevented flags take their
// defaults, so a clone can be dispatched afresh.
Event::Event(const Event& other) : type_(other.type_), bubbles_(other.bubbles_), cancelable_(other.cancelable_) {}

std::unique_ptr<Event> Event::clone() const
{
    return std::unique_ptr<Event>(new Event(*this));
}

std::string Event::toString() const
{
    return formatToString("Event");
}

std::string Event::formatToString(const std::string& className) const
{
    // Prints 0 outside a dispatch, 2 at the target and 3 while bubbling; 1 is not used.
    const int phase = phase_ == EventPhase::None ? 0 : (phase_ == EventPhase::AtTarget ? 2 : 3);
    return "[" + className + " type=\"" + type_ + "\" bubbles=" + (bubbles_ ? "true" : "false") +
           " cancelable=" + (cancelable_ ? "true" : "false") + " eventPhase=" + std::to_string(phase) + "]";
}

} // namespace kwibo::platform
