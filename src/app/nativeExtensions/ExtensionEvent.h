#pragma once

#include "platform/events/Event.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace kwibo {

// What both extensions report from their native halves: an event with the
// error fields and a payload. Self names the event class (its kClassName)
// and is what clone() makes.
template <typename Self> class ExtensionEvent : public platform::Event {
public:
    explicit ExtensionEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable)
    {}

    std::optional<std::string> errorCode;
    std::optional<std::string> errorMessage;
    // Null when the event carries no payload.
    nlohmann::json parameters;

    std::unique_ptr<platform::Event> clone() const override
    {
        return std::unique_ptr<platform::Event>(new Self(static_cast<const Self&>(*this)));
    }
    std::string toString() const override { return formatToString(Self::kClassName); }

protected:
    ExtensionEvent(const ExtensionEvent& other) = default;
};

} // namespace kwibo
