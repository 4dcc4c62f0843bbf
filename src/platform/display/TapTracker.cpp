/*
 * Turns touch events into press, move and release steps for one touch id at a time, holding that
 * id from Began to Ended or reset.
 */
#include "platform/display/TapTracker.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"

namespace kwibo::platform {

TapTracker::Result TapTracker::handle(const TouchEvent& event, const DisplayObject& owner, const Rectangle& area)
{
    const Touch* touch = event.getTouch(owner);
    if (touch == nullptr) {
        return {};
    }
    if (touch->phase() == TouchPhase::Began) {
        if (touchId_ >= 0) {
            return {};
        }
        touchId_ = touch->id();
        return {Step::Pressed, true};
    }
    // With no press followed touchId_ is -1, so a move or release that began elsewhere gives None
    // too.
    if (touch->id() != touchId_) {
        return {};
    }
    const Point p = touch->location(owner);
    const bool over = area.contains(p.x, p.y);
    if (touch->phase() == TouchPhase::Moved) {
        return {Step::Moved, over};
    }
    if (touch->phase() == TouchPhase::Ended) {
        touchId_ = -1;
        return {Step::Released, over};
    }
    return {};
}

} // namespace kwibo::platform
