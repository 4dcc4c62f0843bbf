/*
 * Bridges the app and the push extension's native half: calls go out through one extension
 * context, and status events from it come back as PushNotificationEvents for this object's
 * listeners. The context is made once in the constructor and may stay null, so each outgoing call
 * tests for it as well as for the device. A global pointer marks the current instance and a
 * separate owner keeps the one that getInstance made.
 */
#include "app/nativeExtensions/PushNotification.h"

#include "app/model/service/ServiceSettings.h"
#include "app/nativeExtensions/PushNotificationEvent.h"
#include "platform/debug/DebugConsole.h"
#include "platform/device/DeviceInfo.h"
#include "platform/extensions/ExtensionRegistry.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <utility>

namespace kwibo {

using platform::DebugConsole;
using platform::ExtensionValue;

const char* const PushNotification::EXTENSION_ID = KWIBO_SETTING_PUSH_EXTENSION_ID;

namespace {

// The current instance, whoever owns it. Being separate from the owner, it also registers an
// instance built directly, which makes a second construction throw and getInstance return that
// first one.
PushNotification* g_instance = nullptr;
std::unique_ptr<PushNotification>& ownedInstance()
{
    static std::unique_ptr<PushNotification> owned;
    return owned;
}

} // namespace

PushNotification& PushNotification::getInstance()
{
    if (g_instance == nullptr) {
        // The constructor itself sets g_instance, which is why the pointer can be dereferenced
        // right after this assignment.
        ownedInstance() = std::make_unique<PushNotification>();
    }
    return *g_instance;
}

void PushNotification::resetInstance()
{
    // Clearing g_instance is left to the destructor, so the next getInstance builds a new object
    // with a new context. An instance built directly is not owned here and stays current.
    ownedInstance().reset();
}

std::unique_ptr<PushNotification> PushNotification::exchangeInstance(std::unique_ptr<PushNotification> next)
{
    // The old instance is moved out, not destroyed, so it keeps its context while the caller holds
    // it. Since a constructor throws while another instance is current, a replacement can only be
    // built after exchanging in null.
    auto previous = std::exchange(ownedInstance(), std::move(next));
    g_instance = ownedInstance().get();
    return previous;
}

PushNotification::PushNotification()
{
    if (g_instance != nullptr) {
        throw std::logic_error("This is a singleton, use getInstance, do not call the constructor directly");
    }
    if (isPushNotificationSupported()) {
        _context = platform::ExtensionRegistry::createContext(EXTENSION_ID);
        if (_context) {
            _context->addEventListener(platform::StatusEvent::STATUS, this, &PushNotification::onStatus);
        } else {
            DebugConsole::line("PushNotification: the native extension gave no context");
        }
    }
    // Set last, so a throw earlier in the constructor leaves the pointer null and a later
    // getInstance can try again.
    g_instance = this;
}

PushNotification::~PushNotification()
{
    // An instance set aside by exchangeInstance may be destroyed while another is current; the
    // test keeps it from clearing the other's pointer.
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

bool PushNotification::isPushNotificationSupported() const
{
    const auto manufacturer = platform::DeviceInfo::manufacturer();
    const bool supported =
        manufacturer.find("iOS") != std::string::npos || manufacturer.find("Android") != std::string::npos;
    DebugConsole::line(supported ? "PushNotification is supported" : "PushNotification is not supported");
    return supported;
}

void PushNotification::registerPush(const std::string& channel, const std::string& applicationID,
                                    const std::string& clientKey)
{
    if (isPushNotificationSupported() && _context) {
        _context->call("registerPush", channel, applicationID, clientKey);
    }
}

ExtensionValue PushNotification::getSubscribedChannels()
{
    if (!isPushNotificationSupported() || !_context) {
        return {};
    }
    return _context->call("getSubscribedChannels");
}

void PushNotification::unsubscribeAllChannels()
{
    if (isPushNotificationSupported() && _context) {
        _context->call("unsubscribeAllChannels");
    }
}

void PushNotification::onStatus(platform::StatusEvent& event)
{
    if (!isPushNotificationSupported()) {
        return;
    }
    if (event.code() == "TEST_SUCCESS") {
        PushNotificationEvent permission(PushNotificationEvent::PERMISSION_GIVEN_WITH_TOKEN_EVENT);
        permission.token = TOKEN_PLACEHOLDER;
        dispatchEvent(permission);
    } else if (event.code() == "COMING_FROM_NOTIFICATION") {
        PushNotificationEvent notification(PushNotificationEvent::COMING_FROM_NOTIFICATION_EVENT);
        // An empty level means no payload: parameters stays null and the event is still
        // dispatched.
        if (!event.level().empty()) {
            // With exceptions turned off, bad JSON comes back as a discarded value. It is logged
            // and not stored, so listeners still learn that the app was opened from a
            // notification, only with null parameters.
            auto payload = nlohmann::json::parse(event.level(), nullptr, false);
            if (payload.is_discarded()) {
                DebugConsole::line("PushNotification: undecodable notification payload: " + event.level());
            } else {
                notification.parameters = std::move(payload);
            }
        }
        dispatchEvent(notification);
    }
}

} // namespace kwibo
