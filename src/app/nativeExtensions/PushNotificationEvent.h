#pragma once

#include "platform/events/Event.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace kwibo {

// A report of the push extension's native half: permission given, or the
// app opened from a notification (with its decoded payload in parameters).
class PushNotificationEvent : public platform::Event {
public:
    static constexpr const char* PERMISSION_GIVEN_WITH_TOKEN_EVENT = "permissiongivenwithtokenevent";
    static constexpr const char* PERMISSION_REFUSED_EVENT = "permissionRefusedEvent";
    static constexpr const char* COMING_FROM_NOTIFICATION_EVENT = "comingFromNotificationEvent";

    explicit PushNotificationEvent(std::string type, bool bubbles = false, bool cancelable = false);

    std::optional<std::string> token;
    std::optional<std::string> errorCode;
    std::optional<std::string> errorMessage;
    // Null when the event carries no payload.
    nlohmann::json parameters;

    std::unique_ptr<platform::Event> clone() const override;
    std::string toString() const override;

protected:
    PushNotificationEvent(const PushNotificationEvent& other) = default;
};

} // namespace kwibo
