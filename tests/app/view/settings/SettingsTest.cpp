/*
 * Checks the push message switch on the settings screen against a fake of the device's push
 * service. SetUp() wires the fake to channels_, app() builds a fresh shell on a chosen kind of
 * device, market and account, and openSettings() or openOnTop() brings up the screen. Tests then
 * tap the switch and compare three things: its position, the choice kept in the store, and the
 * native calls made since the screen was asked for. The fake's channels outlive a shell, much as a
 * device keeps its subscriptions when the app restarts.
 */
#include "app/view/settings/SettingsView.h"

#include "app/model/account/AccountModel.h"
#include "app/model/constants/Constants.h"
#include "app/model/constants/ScreenConstants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/nativeExtensions/FakeNativeExtension.h"
#include "app/nativeExtensions/PushNotification.h"
#include "app/theme/KWLabel.h"
#include "app/view/locale/Globals.h"
#include "app/view/navigator/NavigatorShell.h"
#include "app/view/settings/ToggleSwitchCell.h"
#include "app/view/utils/Utils.h"
#include "platform/controls/Check.h"
#include "platform/device/DeviceInfo.h"
#include "platform/runtime/Runtime.h"
#include "platform/scrolling/ScrollContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kwibo {
namespace {

using platform::ExtensionValue;
using testing::FakeInstall;
using testing::FakeNativeExtension;

// The parent's channel is named after this id, as user_42.
constexpr std::int32_t kAccountID = 42;

// What a native half was asked, in order: "getSubscribedChannels",
// "registerPush user_42 <id> <key>", "unsubscribeAllChannels".
std::vector<std::string> describe(const std::vector<FakeNativeExtension::Call>& calls)
{
    std::vector<std::string> out;
    for (const auto& call : calls) {
        std::string line = call.name;
        for (const auto& arg : call.args) {
            // An argument that is not text is still written out, through describe(), so a wrong
            // type shows up in the comparison instead of being lost.
            line += " " + (arg.text() ? *arg.text() : arg.describe());
        }
        out.push_back(line);
    }
    return out;
}

// The fake must be configured before a shell is created, so SetUp() installs the callbacks and
// each test calls app() itself. The callbacks capture the fixture and read its members when
// called, which lets a test change channels_ or reply_ later on.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The device's channels as the service keeps them: registering adds,
        // unsubscribing drops them all; reported as JSON text unless a test
        // gives its own reply.
        install_.configure = [this](FakeNativeExtension& half) {
            half.functions["getSubscribedChannels"] = [this](const auto&) {
                // A fixed reply takes the place of the channel list, whatever has been registered
                // meanwhile.
                if (reply_) {
                    return *reply_;
                }
                std::string json = "[";
                for (std::size_t i = 0; i < channels_.size(); ++i) {
                    // A comma goes before each name but the first: user_42 and user_7 give
                    // ["user_42","user_7"], and no channels give [].
                    json += (i ? ",\"" : "\"") + channels_[i] + "\"";
                }
                return ExtensionValue(json + "]");
            };
            half.functions["registerPush"] = [this](const std::vector<ExtensionValue>& args) {
                // A missing or non-text name is kept as an empty entry, so a bad call still
                // changes the list and can be noticed.
                channels_.push_back(args.empty() || !args[0].text() ? "" : *args[0].text());
                return ExtensionValue{};
            };
            half.functions["unsubscribeAllChannels"] = [this](const auto&) {
                channels_.clear();
                return ExtensionValue{};
            };
        };
    }

    // A new app on a device of this kind, logged in as the account.
    testing::NavigatorShell& app(const char* manufacturer = "Android", std::string market = "us",
                                 std::optional<std::int32_t> accountID = kAccountID)
    {
        // The old shell takes its push instance, and the native halves with it.
        shell_.reset();
        // Forgets the halves of the earlier app, so nativeCalls() can't report calls from a
        // previous round.
        install_.made.clear();
        shell_.emplace(320, 480, std::move(market));
        shell_->context().locale().load("KEY;TEXT\r\nPUSH_MESSAGES;Push messages\r\nSETTINGS;Settings\r\n");
        // After the shell: it starts from the desktop's defaults.
        platform::DeviceInfo::setManufacturer(manufacturer);
        // Without an id the account model is left as the new shell made it, which is the case of
        // nobody logged in.
        if (accountID) {
            auto account = std::make_shared<AccountVO>();
            account->id = *accountID;
            shell_->context().injector().getInstance<AccountModel>()->setAccount(account);
        }
        return *shell_;
    }

    // Over a screen that leaves the push service alone (the meter screen
    // registers on its own), with the side menu's descriptor, as its
    // settings row sends it. The native calls are counted from here.
    SettingsView* openSettings(const char* below = ScreenConstants::SCREEN_ADD_CHILD)
    {
        shell_->changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = below,
                                                                 .data = std::string("Below"),
                                                                 .backEnabled = false,
                                                                 .firstInStack = true,
                                                                 .rewardEnabled = false,
                                                                 .tipsEnabled = false}));
        shell_->settle();
        return openOnTop();
    }
    // Opens the settings over whatever screen is current, without putting a known one below first.
    // Returns null if another screen ended up on top.
    SettingsView* openOnTop()
    {
        // Taken before the screen change, so the query the settings screen makes while opening is
        // counted, but calls by the screens below are not.
        _callsBefore = install_.made.empty() ? 0 : install_.made.back()->calls.size();
        shell_->changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_SETTINGS,
                                                                 .data = std::string("Settings"),
                                                                 .sideMenuEnabled = false,
                                                                 .rewardEnabled = false,
                                                                 .tipsEnabled = false}));
        shell_->settle();
        return dynamic_cast<SettingsView*>(shell_->navigator().currentScreen());
    }
    void back()
    {
        shell_->navigator().showPreviousScreen();
        shell_->settle();
    }

    // Taps the middle of the check in stage coordinates. The frame is rendered first so that the
    // bounds come from a finished layout.
    void tapSwitch(SettingsView& view)
    {
        shell_->harness().renderNow();
        const auto bounds = view.pushMessagesCell()->check()->getBounds(&shell_->harness().stage());
        shell_->harness().tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    bool isOn(SettingsView& view) { return view.pushMessagesCell()->isChecked(); }

    // The store holds whether push is disabled, the reverse of the switch: on reads as false and
    // off as true. Reading the raw string first tells a choice never made, nullopt, from a stored
    // false, which the boolean alone could not.
    std::optional<bool> storedChoice()
    {
        if (!Utils::loadEncryptedString(shell_->harness().runtime().store(), StoreKeyConstants::DISABLE_PUSH_FORCED)) {
            return std::nullopt;
        }
        return Utils::loadEncryptedBoolean(shell_->harness().runtime().store(), StoreKeyConstants::DISABLE_PUSH_FORCED);
    }
    // Since the settings screen was last asked for.
    std::vector<std::string> nativeCalls()
    {
        if (install_.made.empty()) {
            return {};
        }
        const auto& calls = install_.made.back()->calls;
        // The count may come from an earlier half with more calls than the latest one. Limiting it
        // to the size keeps the start iterator within the range, and the result is then empty.
        const auto from = std::min(_callsBefore, calls.size());
        return describe({calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end()});
    }

    // Members are destroyed in reverse order, so the shell below goes first, while the fake and
    // the channels its callbacks use still exist.
    FakeInstall install_{PushNotification::EXTENSION_ID};
    // Not reset by app(): a test that starts several apps clears or sets it for each round.
    std::vector<std::string> channels_;
    std::optional<ExtensionValue> reply_;
    std::optional<testing::NavigatorShell> shell_;
    std::size_t _callsBefore = 0;
};

TEST_F(SettingsTest, OneRowOfTitleSwitchAndDividerBelowTheBar)
{
    app();
    SettingsView* view = openSettings();
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(view->y(), 50.0f);
    EXPECT_FLOAT_EQ(view->scrollContainer()->width(), 320.0f);
    EXPECT_FLOAT_EQ(view->scrollContainer()->height(), 480.0f);
    ASSERT_EQ(view->scrollContainer()->numChildren(), 1);
    ToggleSwitchCell* row = view->pushMessagesCell();
    EXPECT_EQ(view->scrollContainer()->childAt(0), row);
    EXPECT_EQ(row->id(), SettingsView::ID_PUSH_MESSAGES);
    EXPECT_FLOAT_EQ(row->height(), 80.0f);
    EXPECT_EQ(row->label()->text(), "Push messages");
    EXPECT_FLOAT_EQ(row->label()->x(), 20.0f);
    EXPECT_FLOAT_EQ(row->label()->y(), 24.0f);
    // The title starts at 20 and is 200 wide, so it ends at 220, exactly where the check begins.
    EXPECT_FLOAT_EQ(row->label()->width(), 200.0f);
    EXPECT_EQ(row->label()->size(), 20);
    EXPECT_EQ(row->label()->color(), 0x6E6E6Eu);
    EXPECT_FLOAT_EQ(row->check()->x(), 220.0f);
    EXPECT_FLOAT_EQ(row->check()->y(), 24.0f);
    // The divider fills the bottom 2 points.
    auto* divider = row->childAt(row->numChildren() - 1);
    EXPECT_FLOAT_EQ(divider->y(), 78.0f);
    EXPECT_FLOAT_EQ(divider->height(), 2.0f);
    EXPECT_FLOAT_EQ(divider->width(), 320.0f);
}

TEST_F(SettingsTest, TheSwitchStartsOnOnlyWhenTheDeviceReportsTheParentsChannel)
{
    struct Row {
        const char* what;
        std::optional<ExtensionValue> reply;
        bool on;
    };
    // user_420 and user_4 are there to catch matching by prefix or part of a name: the whole entry
    // must equal user_42. Replies that can't be read as a list count as not subscribed, while odd
    // entries within a list are passed over and the right name after them still counts.
    const std::vector<Row> rows = {
        {"the channel as JSON text", ExtensionValue("[\"user_7\",\"user_42\"]"), true},
        {"the channel in a list of texts", ExtensionValue(ExtensionValue::Array{"user_1", "user_42"}), true},
        {"other accounts only", ExtensionValue("[\"user_7\",\"user_420\",\"user_4\"]"), false},
        {"an empty list", ExtensionValue("[]"), false},
        {"an empty text", ExtensionValue(""), false},
        {"nothing", ExtensionValue(), false},
        {"not JSON", ExtensionValue("user_42"), false},
        {"a JSON object", ExtensionValue("{\"user_42\":true}"), false},
        {"entries that are not names", ExtensionValue("[42,null,\"user_42\"]"), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        reply_ = row.reply;
        app();
        SettingsView* view = openSettings();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(isOn(*view), row.on);
        // Opening the screen asks the device once and changes nothing on it, whatever the answer
        // was.
        EXPECT_EQ(nativeCalls(), std::vector<std::string>{"getSubscribedChannels"});
    }
}

TEST_F(SettingsTest, SwitchingOnRegistersTheChannelWithTheStoredMarketsKeys)
{
    struct Row {
        const char* market;
        // Empty: nothing is registered.
        std::string registration;
    };
    // Shared by two rows: de has no keys of its own in this table and is expected to register with
    // the us ones.
    const std::string us = std::string("registerPush user_42 ") + Constants::PARSE_APPLICATION_ID_PRODUCTION_US + " " +
                           Constants::PARSE_CLIENT_KEY_PRODUCTION_US;
    const std::vector<Row> rows = {
        {"nl", std::string("registerPush user_42 ") + Constants::PARSE_APPLICATION_ID_PRODUCTION_NL + " " +
                   Constants::PARSE_CLIENT_KEY_PRODUCTION_NL},
        {"us", us},
        {"de", us},
        // No keys of its own: the service could not take it, as on the
        // meter screen; the choice is stored all the same.
        {"pl", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.market);
        // The registration of the round before would otherwise still be on the device and start
        // the switch on.
        channels_.clear();
        app("iOS Apple", row.market);
        SettingsView* view = openSettings();
        ASSERT_NE(view, nullptr);
        ASSERT_FALSE(isOn(*view));
        // Nothing is stored by opening the screen; the first tap writes the choice.
        EXPECT_EQ(storedChoice(), std::nullopt);
        tapSwitch(*view);
        EXPECT_TRUE(isOn(*view));
        // False means push is not disabled, which matches a switch that is on.
        EXPECT_EQ(storedChoice(), false);
        // At once, without asking the device first.
        std::vector<std::string> expected{"getSubscribedChannels"};
        if (!row.registration.empty()) {
            expected.push_back(row.registration);
        }
        EXPECT_EQ(nativeCalls(), expected);
    }
}

TEST_F(SettingsTest, SwitchingOffDropsEverySubscriptionAndTheNextVisitReadsTheDeviceAgain)
{
    // A second account's channel is on the device as well, to show that switching off is not
    // limited to the parent's own.
    channels_ = {"user_42", "user_7"};
    app();
    SettingsView* view = openSettings();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(isOn(*view));
    tapSwitch(*view);
    EXPECT_FALSE(isOn(*view));
    EXPECT_EQ(storedChoice(), true);
    EXPECT_EQ(nativeCalls(), (std::vector<std::string>{"getSubscribedChannels", "unsubscribeAllChannels"}));
    // Another account's channel went too.
    EXPECT_TRUE(channels_.empty());

    back();
    // Opens a new settings screen, so the position has to come from the now empty device list. The
    // old view pointer is replaced and must not be used past back().
    view = openOnTop();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(isOn(*view));
    tapSwitch(*view);
    EXPECT_EQ(storedChoice(), false);
    back();
    // The registration the service has completed shows at the next visit.
    view = openSettings();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(isOn(*view));
}

TEST_F(SettingsTest, OnADeviceWithoutPushTheSwitchStartsOffAndOnlyStoresTheChoice)
{
    // The parent's channel is there to be found, so a switch that starts off shows that the device
    // was not asked.
    channels_ = {"user_42"};
    app("Linux Desktop");
    SettingsView* view = openSettings();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(isOn(*view));
    tapSwitch(*view);
    EXPECT_TRUE(isOn(*view));
    // The choice is stored in both directions even though there is no service to pass it on to.
    EXPECT_EQ(storedChoice(), false);
    tapSwitch(*view);
    EXPECT_FALSE(isOn(*view));
    EXPECT_EQ(storedChoice(), true);
    // No native half was ever asked for.
    EXPECT_TRUE(install_.made.empty());
    back();
    EXPECT_EQ(shell_->navigator().currentScreenVO()->id, ScreenConstants::SCREEN_ADD_CHILD);
}

TEST_F(SettingsTest, WithoutAnAccountIdNoChannelIsReadOrRegistered)
{
    // A missing account and an id of 0 have to behave alike.
    for (std::optional<std::int32_t> account : {std::optional<std::int32_t>{}, std::optional<std::int32_t>{0}}) {
        SCOPED_TRACE(account ? "account id 0" : "no account");
        // These are the names that joining the prefix with 0 or with nothing would give. If the
        // screen looked for either one, the switch would start on.
        channels_ = {"user_0", "user_"};
        app("Android", "us", account);
        SettingsView* view = openSettings();
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(isOn(*view));
        EXPECT_EQ(view->accountID(), 0);
        tapSwitch(*view);
        EXPECT_EQ(storedChoice(), false);
        // Neither the query on opening nor a registration after the tap reaches the device, yet
        // the choice has been stored.
        EXPECT_EQ(nativeCalls(), std::vector<std::string>{});
    }
}

TEST_F(SettingsTest, TheMeterScreenRegistersOnlyWhileTheSwitchIsOn)
{
    app();
    // The meter screen registers the channel by itself at first.
    SettingsView* view = openSettings(ScreenConstants::SCREEN_METER);
    ASSERT_NE(view, nullptr);
    // This registration came from the meter screen below, before the settings opened, and it is
    // what makes the switch start on.
    EXPECT_EQ(channels_, std::vector<std::string>{"user_42"});
    EXPECT_TRUE(isOn(*view));

    tapSwitch(*view);
    EXPECT_TRUE(channels_.empty());
    // A new meter screen now leaves the device alone.
    shell_->changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_METER,
                                                             .data = std::string("METER"),
                                                             .backEnabled = false,
                                                             .firstInStack = true,
                                                             .rewardEnabled = false,
                                                             .tipsEnabled = false}));
    shell_->settle();
    EXPECT_TRUE(channels_.empty());

    view = openOnTop();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(isOn(*view));
    tapSwitch(*view);
    // The tap itself registers the channel here; no new meter screen is opened after it.
    EXPECT_EQ(channels_, std::vector<std::string>{"user_42"});
}

TEST_F(SettingsTest, TheRowTellsOfTapsOnlyWithTheNewStateAndItsId)
{
    app();
    SettingsView* view = openSettings();
    ASSERT_NE(view, nullptr);
    ToggleSwitchCell& row = *view->pushMessagesCell();
    std::vector<std::pair<bool, int>> heard;
    row.signalSwitchChanged.add([&heard](bool selected, int id) { heard.emplace_back(selected, id); });
    // Setting the state from code stays silent. The second call also puts the switch back to off,
    // so the two taps below give true and then false.
    row.setChecked(true);
    row.setChecked(false);
    EXPECT_TRUE(heard.empty());
    // The signal carries the id the row has at the time of the tap, so changing it after the
    // listener was added still counts.
    row.setId(5);
    tapSwitch(*view);
    tapSwitch(*view);
    EXPECT_EQ(heard, (std::vector<std::pair<bool, int>>{{true, 5}, {false, 5}}));
    // Another row's id: the push switch's handler does nothing.
    EXPECT_EQ(storedChoice(), std::nullopt);
    // The one call is the query made on opening; the two taps added neither a registration nor an
    // unsubscription.
    EXPECT_EQ(nativeCalls(), std::vector<std::string>{"getSubscribedChannels"});
}

} // namespace
} // namespace kwibo
