#pragma once

#include "platform/extensions/ExtensionValue.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kwibo::platform {
class EncryptedStore;
} // namespace kwibo::platform

namespace kwibo {

class PushNotification;

// The parent's subscription at the push service, as the screens that make
// it share it: the account's channel, the market's pair of keys, the
// device's channels in whichever form the native half reports them, and a
// registration that never goes out without keys or without an account.
class PushSubscription {
public:
    struct Keys {
        std::string applicationID;
        std::string clientKey;
        // The service cannot take a registration without both.
        bool usable() const { return !applicationID.empty() && !clientKey.empty(); }
    };

    // "nl" and "pl" have their own pair ("pl" an empty one); "us" and any
    // other value take the "us" pair.
    static Keys keysForMarket(std::string_view market);
    // The pair of the market stored under "COUNTRY"; nothing stored counts
    // as "us".
    static Keys keysForStoredMarket(platform::EncryptedStore& store);

    // "user_" and the account id in decimal; empty for the id 0 (no account).
    static std::string channelFor(std::int32_t accountID);

    // The names in a reply of getSubscribedChannels, which may be a list of
    // texts or a JSON text holding an array of them. Nothing, an empty
    // text, a text that is not a JSON array and entries that are not texts
    // give no names.
    static std::vector<std::string> channelNames(const platform::ExtensionValue& reply);

    // Whether the device reports the account's channel (never for id 0).
    static bool isSubscribed(PushNotification& push, std::int32_t accountID);

    // registerPush with the account's channel and the pair of the market
    // stored in `store`.
    // Refused (false, a debug line, no native call) when the pair is not
    // usable or the id is 0, which would put the device on a channel
    // "user_0" that every account without an id shares.
    static bool registerAccount(PushNotification& push, platform::EncryptedStore& store, std::int32_t accountID);
};

} // namespace kwibo
