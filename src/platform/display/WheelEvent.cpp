/*
 * Builds a bubbling wheel event that one listener can claim.
 */
#include "platform/display/WheelEvent.h"

namespace kwibo::platform {

WheelEvent::WheelEvent(Point global, float deltaX, float deltaY)
    : Event(EventType::Wheel, true), global_(global), deltaX_(deltaX), deltaY_(deltaY)
{}

void WheelEvent::take()
{
    taken_ = true;
    // Other listeners on the current object still run; only its ancestors are skipped.
    stopPropagation();
}

std::unique_ptr<Event> WheelEvent::clone() const
{
    // The copy starts untaken.
    return std::make_unique<WheelEvent>(global_, deltaX_, deltaY_);
}

} // namespace kwibo::platform
