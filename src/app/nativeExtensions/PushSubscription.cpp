/*
 * Decides which channel and key pair an account uses at the push service, and asks
 * PushNotification to register or list channels. The functions keep no state: the market is read
 * from the store for each registration, and the subscription is asked from the device each time.
 * An empty channel name is the shared sign for "no account", and both isSubscribed and
 * registerAccount test it before they go on.
 */
#include "app/nativeExtensions/PushSubscription.h"

#include "app/model/constants/Constants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/nativeExtensions/PushNotification.h"
#include "app/view/utils/Utils.h"
#include "platform/debug/DebugConsole.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

namespace kwibo {

using platform::DebugConsole;

PushSubscription::Keys PushSubscription::keysForMarket(std::string_view market)
{
    if (market == "nl") {
        return {Constants::PARSE_APPLICATION_ID_PRODUCTION_NL, Constants::PARSE_CLIENT_KEY_PRODUCTION_NL};
    }
    if (market == "pl") {
        return {Constants::PARSE_APPLICATION_ID_PRODUCTION_PL, Constants::PARSE_CLIENT_KEY_PRODUCTION_PL};
    }
    return {Constants::PARSE_APPLICATION_ID_PRODUCTION_US, Constants::PARSE_CLIENT_KEY_PRODUCTION_US};
}

PushSubscription::Keys PushSubscription::keysForStoredMarket(platform::EncryptedStore& store)
{
    const std::optional<std::string> market = Utils::loadEncryptedString(store, StoreKeyConstants::COUNTRY);
    return keysForMarket(market.value_or("us"));
}

std::string PushSubscription::channelFor(std::int32_t accountID)
{
    if (accountID == 0) {
        return {};
    }
    return Constants::PARSE_CHANNEL_PREFIX + std::to_string(accountID);
}

std::vector<std::string> PushSubscription::channelNames(const platform::ExtensionValue& reply)
{
    std::vector<std::string> names;
    // A list reply is final even when it yields no names; the JSON reading below is only for
    // replies that are not lists. Entries of other kinds are skipped one by one.
    if (const auto* list = reply.array()) {
        for (const auto& entry : *list) {
            if (const auto* name = entry.text()) {
                names.push_back(*name);
            }
        }
        return names;
    }
    const auto* text = reply.text();
    if (text == nullptr || text->empty()) {
        return names;
    }
    // Parsing without exceptions gives a discarded value for malformed text, and that is not an
    // array either, so one test covers both bad JSON and valid JSON of another shape. For example,
    // ["user_42", 7] gives the single name "user_42", while {"a": 1} gives none.
    const auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (!parsed.is_array()) {
        DebugConsole::line("PushSubscription: the subscribed channels are not a JSON array; read as none");
        return names;
    }
    for (const auto& entry : parsed) {
        if (entry.is_string()) {
            names.push_back(entry.get<std::string>());
        }
    }
    return names;
}

bool PushSubscription::isSubscribed(PushNotification& push, std::int32_t accountID)
{
    const std::string channel = channelFor(accountID);
    if (channel.empty()) {
        return false;
    }
    const auto names = channelNames(push.getSubscribedChannels());
    // Whole names are compared, so for account 4 the channel "user_4" is not found in a list that
    // holds only "user_42".
    return std::find(names.begin(), names.end(), channel) != names.end();
}

bool PushSubscription::registerAccount(PushNotification& push, platform::EncryptedStore& store, std::int32_t accountID)
{
    const std::string channel = channelFor(accountID);
    if (channel.empty()) {
        DebugConsole::line("PushSubscription: no account id; the push channel is not registered");
        return false;
    }
    const Keys keys = keysForStoredMarket(store);
    // The "pl" pair is empty, so a device with that market stored stops here.
    if (!keys.usable()) {
        DebugConsole::line("PushSubscription: this market has no push keys; the push channel is not registered");
        return false;
    }
    push.registerPush(channel, keys.applicationID, keys.clientKey);
    // True says that the request was handed to PushNotification, not that the device is
    // subscribed: registerPush returns nothing and does nothing without a context. isSubscribed
    // asks for the actual state.
    return true;
}

} // namespace kwibo
