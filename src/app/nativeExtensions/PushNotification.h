#pragma once

#include "platform/events/EventDispatcher.h"
#include "platform/extensions/ExtensionContext.h"
#include "platform/extensions/ExtensionValue.h"
#include "platform/extensions/StatusEvent.h"

#include <memory>
#include <string>

namespace kwibo {

// The app's side of the push-notification extension: subscribe the device
// to a channel, list its channels, drop them all. One instance, reached
// through getInstance; unsupported (no native half asked for, every call
// none) on a device that is neither iOS nor Android.
class PushNotification : public platform::EventDispatcher {
public:
    static const char* const EXTENSION_ID;
    // What a permission event carries as its token: the device's own token
    // never leaves the native half.
    static constexpr const char* TOKEN_PLACEHOLDER = "TOKEN_NOT_PROVIDED";

    static PushNotification& getInstance();

    // Throws std::logic_error when an instance exists already.
    PushNotification();
    ~PushNotification() override;

    bool isPushNotificationSupported() const;

    void registerPush(const std::string& channel, const std::string& applicationID, const std::string& clientKey);
    // What the native half gives, unchanged; none when unsupported.
    platform::ExtensionValue getSubscribedChannels();
    void unsubscribeAllChannels();

    // Test seam: drops the instance made by getInstance.
    static void resetInstance();
    // Test seam: puts `next` (none: nothing) in the place of the instance
    // getInstance made and gives that one back, so a test can keep it aside
    // and later return it.
    static std::unique_ptr<PushNotification> exchangeInstance(std::unique_ptr<PushNotification> next);

private:
    void onStatus(platform::StatusEvent& event);

    std::unique_ptr<platform::ExtensionContext> _context;
};

} // namespace kwibo
