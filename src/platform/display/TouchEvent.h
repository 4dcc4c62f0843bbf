#pragma once

#include "platform/display/EventType.h"
#include "platform/display/Touch.h"
#include "platform/events/Event.h"

#include <memory>
#include <optional>
#include <vector>

namespace kwibo::platform {

class DisplayObject;

// "touch", bubbling from the object a touch began on. touches() holds the
// touch that changed first, then the other fingers that are down.
class TouchEvent : public Event {
public:
    explicit TouchEvent(std::vector<Touch> touches) : Event(EventType::Touch, true), touches_(std::move(touches)) {}

    const std::vector<Touch>& touches() const { return touches_; }

    // The first touch whose target is `target` or below it (and in `phase`
    // when given); null when none.
    const Touch* getTouch(const DisplayObject& target, std::optional<TouchPhase> phase = std::nullopt) const;
    std::vector<const Touch*> getTouches(const DisplayObject& target,
                                         std::optional<TouchPhase> phase = std::nullopt) const;
    bool interactsWith(const DisplayObject& target) const { return getTouch(target) != nullptr; }

    std::unique_ptr<Event> clone() const override { return std::make_unique<TouchEvent>(touches_); }
    std::string toString() const override { return formatToString("TouchEvent"); }

private:
    std::vector<Touch> touches_;
};

} // namespace kwibo::platform
