#pragma once

#include "platform/events/Event.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace kwibo {

// A report of the device utilities' native half (screen off or on, user
// present). The error fields and the parameters are never filled.
class TAVOUtilsEvent : public platform::Event {
public:
    static constexpr const char* SCREEN_OFF = "screen_off";
    static constexpr const char* SCREEN_ON = "screen_on";
    static constexpr const char* USER_PRESENT = "user_present";

    explicit TAVOUtilsEvent(std::string type, bool bubbles = false, bool cancelable = false);

    std::optional<std::string> errorCode;
    std::optional<std::string> errorMessage;
    nlohmann::json parameters;

    std::unique_ptr<platform::Event> clone() const override;
    std::string toString() const override;

protected:
    TAVOUtilsEvent(const TAVOUtilsEvent& other) = default;
};

} // namespace kwibo
