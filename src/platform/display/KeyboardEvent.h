#pragma once

#include "platform/display/EventType.h"
#include "platform/events/Event.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kwibo::platform {

// A key event on the stage. Cancelable: a listener that calls
// preventDefault() keeps the system's own handling from happening.
class KeyboardEvent : public Event {
public:
    // The device back key (Android's code; Escape and AC Back on the desktop).
    static constexpr std::uint32_t kBack = 0x1000016;

    KeyboardEvent(std::string type, std::uint32_t keyCode) : Event(std::move(type), false, true), keyCode_(keyCode) {}

    std::uint32_t keyCode() const { return keyCode_; }

    std::unique_ptr<Event> clone() const override { return std::make_unique<KeyboardEvent>(type(), keyCode_); }
    std::string toString() const override { return formatToString("KeyboardEvent"); }

private:
    std::uint32_t keyCode_;
};

} // namespace kwibo::platform
