#pragma once

#include "platform/display/EventType.h"
#include "platform/display/Point.h"
#include "platform/events/Event.h"

#include <memory>
#include <string>

namespace kwibo::platform {

// "wheel", bubbling from the object under the pointer: a mouse wheel or a
// touchpad's two-finger scroll. The deltas are stage points in the
// content's direction: positive moves the content on toward its end
// (down the page, to the right). A scroller that moves for it takes it,
// which also stops its propagation, so one wheel moves one scroller.
class WheelEvent : public Event {
public:
    WheelEvent(Point global, float deltaX, float deltaY);

    Point global() const { return global_; }
    float deltaX() const { return deltaX_; }
    float deltaY() const { return deltaY_; }

    void take();
    bool taken() const { return taken_; }

    std::unique_ptr<Event> clone() const override;
    std::string toString() const override { return formatToString("WheelEvent"); }

private:
    Point global_;
    float deltaX_;
    float deltaY_;
    bool taken_ = false;
};

} // namespace kwibo::platform
