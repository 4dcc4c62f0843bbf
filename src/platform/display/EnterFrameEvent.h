/*
 * Event sent with the time step of a frame, fixed at construction and read by listeners.
 */
#pragma once

#include "platform/display/EventType.h"
#include "platform/events/Event.h"

#include <memory>

namespace kwibo::platform {

class EnterFrameEvent : public Event {
public:
    explicit EnterFrameEvent(double passedTime) : Event(EventType::EnterFrame), passedTime_(passedTime) {}

    // Seconds since the previous frame.
    double passedTime() const { return passedTime_; }

    // Built from the passed time alone, so nothing else set on this event carries over.
    std::unique_ptr<Event> clone() const override { return std::make_unique<EnterFrameEvent>(passedTime_); }
    std::string toString() const override { return formatToString("EnterFrameEvent"); }

private:
    double passedTime_;
};

} // namespace kwibo::platform
