/*
 * Builds, copies and prints the push event, with clone keeping its token, error texts and
 * parameters.
 */
#include "app/nativeExtensions/PushNotificationEvent.h"

#include <utility>

namespace kwibo {

PushNotificationEvent::PushNotificationEvent(std::string type, bool bubbles, bool cancelable)
    : Event(std::move(type), bubbles, cancelable)
{}

std::unique_ptr<platform::Event> PushNotificationEvent::clone() const
{
    // Uses new directly because std::make_unique cannot reach the protected copy constructor.
    return std::unique_ptr<platform::Event>(new PushNotificationEvent(*this));
}

std::string PushNotificationEvent::toString() const
{
    return formatToString("PushNotificationEvent");
}

} // namespace kwibo
