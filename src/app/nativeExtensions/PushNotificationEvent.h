#pragma once

#include "app/nativeExtensions/ExtensionEvent.h"

#include <optional>
#include <string>

namespace kwibo {

// A report of the push extension's native half: permission given, or the
// app opened from a notification (with its decoded payload in parameters).
class PushNotificationEvent : public ExtensionEvent<PushNotificationEvent> {
public:
    static constexpr const char* kClassName = "PushNotificationEvent";
    static constexpr const char* PERMISSION_GIVEN_WITH_TOKEN_EVENT = "permissiongivenwithtokenevent";
    static constexpr const char* PERMISSION_REFUSED_EVENT = "permissionRefusedEvent";
    static constexpr const char* COMING_FROM_NOTIFICATION_EVENT = "comingFromNotificationEvent";

    using ExtensionEvent::ExtensionEvent;

    std::optional<std::string> token;

protected:
    friend class ExtensionEvent<PushNotificationEvent>;
    PushNotificationEvent(const PushNotificationEvent& other) = default;
};

} // namespace kwibo
