/*
 * Checks how an account is tied to a push channel. The first tests call PushSubscription's static
 * helpers directly: the key pair for a market, the channel name for an account id, and the names
 * read out of a reply. The fixture then runs them through PushNotification with a fake native
 * half, so a registration can be followed from the stored market to the recorded call and its
 * arguments. Tests steer the half through channels_, and the manufacturer has to be set before the
 * first push() call, because that decides whether a half is made.
 */
#include "app/nativeExtensions/PushSubscription.h"

#include "app/AppStateGuard.h"
#include "app/model/constants/Constants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/nativeExtensions/FakeNativeExtension.h"
#include "app/nativeExtensions/PushNotification.h"
#include "app/view/utils/Utils.h"
#include "platform/debug/DebugCapture.h"
#include "platform/device/DeviceInfo.h"
#include "platform/store/EncryptedStore.h"

#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace kwibo;
using kwibo::testing::FakeInstall;
using platform::DeviceInfo;
using platform::ExtensionValue;
using Names = std::vector<std::string>;

namespace {

TEST(PushSubscriptionTest, EachMarketTakesItsPairAndAnyOtherValueTheUsOne)
{
    const PushSubscription::Keys nl{Constants::PARSE_APPLICATION_ID_PRODUCTION_NL,
                                    Constants::PARSE_CLIENT_KEY_PRODUCTION_NL};
    const PushSubscription::Keys us{Constants::PARSE_APPLICATION_ID_PRODUCTION_US,
                                    Constants::PARSE_CLIENT_KEY_PRODUCTION_US};
    struct Row {
        const char* market;
        PushSubscription::Keys keys;
    };
    // "pl" is a known market with an empty pair, so it must not fall through to the US pair as
    // "de" does. The match is exact: "NL" in capitals and the empty text count as other values and
    // get the US pair.
    for (const Row& row :
         std::vector<Row>{{"nl", nl}, {"us", us}, {"pl", {"", ""}}, {"de", us}, {"NL", us}, {"", us}}) {
        SCOPED_TRACE(row.market);
        const auto keys = PushSubscription::keysForMarket(row.market);
        EXPECT_EQ(keys.applicationID, row.keys.applicationID);
        EXPECT_EQ(keys.clientKey, row.keys.clientKey);
    }
    EXPECT_TRUE(PushSubscription::keysForMarket("nl").usable());
    EXPECT_TRUE(PushSubscription::keysForMarket("us").usable());
    EXPECT_FALSE(PushSubscription::keysForMarket("pl").usable());
    // Both parts are needed: an id with an empty client key is not usable.
    EXPECT_FALSE((PushSubscription::Keys{"an id", ""}).usable());
}

TEST(PushSubscriptionTest, TheChannelIsThePrefixAndTheAccountIdExceptForNoAccount)
{
    EXPECT_EQ(PushSubscription::channelFor(42), "user_42");
    // The largest signed 32-bit id is written out in full, with no sign and no grouping.
    EXPECT_EQ(PushSubscription::channelFor(2147483647), "user_2147483647");
    // Zero stands for no account and gives an empty name instead of "user_0".
    EXPECT_EQ(PushSubscription::channelFor(0), "");
}

TEST(PushSubscriptionTest, TheChannelNamesComeFromAListOrAJsonTextOfOne)
{
    using Array = ExtensionValue::Array;
    struct Row {
        const char* what;
        ExtensionValue reply;
        Names names;
    };
    // Text elements at the top level of a list survive, in their order, and other elements are
    // skipped: [7, "user_7", null, {"a": 1}] gives just "user_7". A reply that is neither a list
    // nor JSON text of one gives no names instead of an error, even when the text itself looks
    // like a channel.
    const std::vector<Row> rows = {
        {"a list of texts", ExtensionValue(Array{"user_42", "news"}), {"user_42", "news"}},
        {"a list with other values", ExtensionValue(Array{1.0, "user_42", true, ExtensionValue()}), {"user_42"}},
        {"an empty list", ExtensionValue(Array{}), {}},
        {"JSON text", ExtensionValue("[\"user_42\",\"news\"]"), {"user_42", "news"}},
        {"JSON text with other values", ExtensionValue("[7, \"user_7\", null, {\"a\": 1}]"), {"user_7"}},
        {"JSON text of an empty list", ExtensionValue("[]"), {}},
        {"JSON text of a name alone", ExtensionValue("\"user_42\""), {}},
        {"JSON text of an object", ExtensionValue("{\"channels\": [\"user_42\"]}"), {}},
        {"text that is not JSON", ExtensionValue("user_42"), {}},
        {"an empty text", ExtensionValue(""), {}},
        {"nothing", ExtensionValue(), {}},
        {"a number", ExtensionValue(42), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(PushSubscription::channelNames(row.reply), row.names);
    }
}

// The push wrapper on a supported device, whose native half reports
// `channels` and records every call.
class PushRegistrationTest : public kwibo::testing::RuntimeFixture {
protected:
    void SetUp() override
    {
        RuntimeFixture::SetUp();
        install_.configure = [this](kwibo::testing::FakeNativeExtension& half) {
            // The reply is read through this at call time, so a test can change channels_ after
            // the half has been made.
            half.functions["getSubscribedChannels"] = [this](const auto&) { return channels_; };
        };
        // The desktop test replaces this in its body, before its first push() call.
        DeviceInfo::setManufacturer("Android");
    }

    PushNotification& push() { return PushNotification::getInstance(); }
    // The first half made. With none made yet, at() throws, so a test has to call push() before it
    // looks here.
    kwibo::testing::FakeNativeExtension& half() { return *install_.made.at(0); }
    // Names in call order. It goes through half() and so needs a half to exist too.
    std::vector<std::string> callNames()
    {
        std::vector<std::string> names;
        for (const auto& call : half().calls) {
            names.push_back(call.name);
        }
        return names;
    }

    // First: the instance of each test (and the native halves it owns) goes last.
    kwibo::testing::AppStateGuard appState_;
    platform::DebugCapture debug_;
    // Installed under the id the wrapper asks for, which makes this fake its native half.
    FakeInstall install_{PushNotification::EXTENSION_ID};
    // Starts as no value, so a half reports nothing until a test assigns a reply.
    ExtensionValue channels_;
};

TEST_F(PushRegistrationTest, TheAccountsChannelGoesOutWithTheStoredMarketsPair)
{
    for (const char* market : {"nl", "us"}) {
        SCOPED_TRACE(market);
        Utils::saveEncryptedString(runtime().store(), StoreKeyConstants::COUNTRY, market);
        const auto keys = PushSubscription::keysForMarket(market);
        EXPECT_TRUE(PushSubscription::registerAccount(push(), runtime().store(), 42));
        // Both markets go through one half and its calls pile up, hence back() below, which must
        // not be used on an empty list.
        ASSERT_FALSE(half().calls.empty());
        EXPECT_EQ(half().calls.back().name, "registerPush");
        // The order of the arguments is part of the contract: channel, application id, client key.
        EXPECT_EQ(half().calls.back().args,
                  (std::vector<ExtensionValue>{"user_42", keys.applicationID, keys.clientKey}));
    }
    // Nothing stored reads as "us".
    restart(); // an empty store
    EXPECT_TRUE(PushSubscription::registerAccount(push(), runtime().store(), 9));
    EXPECT_EQ(half().calls.back().args.at(1), ExtensionValue(Constants::PARSE_APPLICATION_ID_PRODUCTION_US));
    // The keys never reach a debug line.
    EXPECT_FALSE(debug_.contains(Constants::PARSE_CLIENT_KEY_PRODUCTION_US));
    // debug_ has been listening since the fixture was built, so this also covers the first round
    // of the loop.
    EXPECT_FALSE(debug_.contains(Constants::PARSE_CLIENT_KEY_PRODUCTION_NL));
}

TEST_F(PushRegistrationTest, NoRegistrationWithoutKeysOrWithoutAnAccount)
{
    // The two refusals are kept apart: here the account is valid and the keys are missing, below
    // the keys are usable and the account is missing. Each leaves its own debug line.
    Utils::saveEncryptedString(runtime().store(), StoreKeyConstants::COUNTRY, "pl");
    EXPECT_FALSE(PushSubscription::registerAccount(push(), runtime().store(), 42));
    EXPECT_TRUE(debug_.contains("no push keys"));

    Utils::saveEncryptedString(runtime().store(), StoreKeyConstants::COUNTRY, "nl");
    EXPECT_FALSE(PushSubscription::registerAccount(push(), runtime().store(), 0));
    EXPECT_TRUE(debug_.contains("no account id"));
    // push() has already made the half by now, so an empty list means it was there and was not
    // called.
    EXPECT_TRUE(callNames().empty()) << "the device never joins \"user_0\"";
}

TEST_F(PushRegistrationTest, TheDeviceIsSubscribedWhenEitherFormReportsTheChannel)
{
    struct Row {
        const char* what;
        ExtensionValue reply;
        bool subscribed;
    };
    // Names are compared whole. "user_421" begins with "user_42", and "user_42" begins with
    // "user_4", yet neither counts as account 42.
    const std::vector<Row> rows = {
        {"in a list", ExtensionValue(ExtensionValue::Array{"news", "user_42"}), true},
        {"in JSON text", ExtensionValue("[\"user_42\"]"), true},
        {"another account's", ExtensionValue("[\"user_421\", \"user_4\"]"), false},
        {"nothing", ExtensionValue(), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        channels_ = row.reply;
        EXPECT_EQ(PushSubscription::isSubscribed(push(), 42), row.subscribed);
    }
    // No account has no channel to look for.
    const auto asked = half().calls.size();
    // The half claims "user_0" on purpose, so a false answer has to come from the missing account
    // and not from the reply.
    channels_ = ExtensionValue("[\"user_0\"]");
    EXPECT_FALSE(PushSubscription::isSubscribed(push(), 0));
    // The unchanged count shows that the native half was not even asked.
    EXPECT_EQ(half().calls.size(), asked);
}

TEST_F(PushRegistrationTest, OnADesktopNothingIsAskedAndNothingFails)
{
    DeviceInfo::setManufacturer("Linux Desktop");
    Utils::saveEncryptedString(runtime().store(), StoreKeyConstants::COUNTRY, "us");
    EXPECT_FALSE(PushSubscription::isSubscribed(push(), 42));
    // True although no half exists: the result tells that there were keys and an account to
    // register with, not that a device took the registration.
    EXPECT_TRUE(PushSubscription::registerAccount(push(), runtime().store(), 42));
    EXPECT_TRUE(install_.made.empty());
}

} // namespace
