#include "app/events/VanillaEvent.h"

#include "app/model/constants/EventConstants.h"
#include "app/model/constants/ScreenConstants.h"
#include "platform/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kwibo {
namespace {

TEST(VanillaEventTest, PayloadKinds)
{
    const VanillaEvent none(EventConstants::BACK_SCREEN);
    EXPECT_EQ(none.type(), "BACK_SCREEN");
    EXPECT_FALSE(none.hasData());
    EXPECT_FALSE(none.bubbles());
    EXPECT_FALSE(none.cancelable());
    EXPECT_EQ(none.flag(), std::nullopt);
    EXPECT_EQ(none.screenVO(), nullptr);
    EXPECT_EQ(none.result(), nullptr);

    const VanillaEvent close(EventConstants::TOGGLE_SIDE_MENU, false);
    EXPECT_TRUE(close.hasData());
    EXPECT_EQ(close.flag(), false);

    const auto screen = std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_METER, .data = 42});
    const VanillaEvent change(EventConstants::CHANGE_SCREEN, screen);
    EXPECT_EQ(change.screenVO(), screen);
    EXPECT_EQ(change.result(), nullptr);

    const auto failure = std::make_shared<WebServiceResultVO>();
    const VanillaEvent failed(EventConstants::LOGIN_FAILED, failure);
    EXPECT_EQ(failed.result(), failure);
    EXPECT_EQ(failed.flag(), std::nullopt);
}

TEST(VanillaEventTest, CloneKeepsEverything)
{
    const auto screen = std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_LOGIN});
    const std::vector<VanillaEvent::Data> payloads = {{}, true, false, screen, std::make_shared<WebServiceResultVO>()};
    for (const auto& payload : payloads) {
        for (const bool flags : {false, true}) {
            const VanillaEvent original("ANY", payload, flags, !flags);
            const auto copy = original.clone();
            const auto* typed = dynamic_cast<const VanillaEvent*>(copy.get());
            ASSERT_NE(typed, nullptr);
            EXPECT_EQ(typed->type(), "ANY");
            EXPECT_EQ(typed->data(), payload);
            EXPECT_EQ(typed->bubbles(), flags);
            EXPECT_EQ(typed->cancelable(), !flags);
        }
    }
}

TEST(VanillaEventTest, ReachesListenersThroughTheDispatcherWithItsPayload)
{
    platform::EventDispatcher bus;
    std::vector<std::string> seen;
    bus.addEventListener(EventConstants::REQUEST_CHILDREN_FAILED, [&](platform::Event& event) {
        auto* vanilla = dynamic_cast<VanillaEvent*>(&event);
        // A failed assertion only leaves this handler, not the test; seen then stays empty and the
        // last comparison fails too.
        ASSERT_NE(vanilla, nullptr);
        ASSERT_NE(vanilla->result(), nullptr);
        // The message is optional, so "?" would show in the comparison if it got lost on the way.
        seen.push_back(vanilla->result()->message.value_or("?"));
    });
    auto result = std::make_shared<WebServiceResultVO>();
    result->message = "Processing failed";
    bus.dispatchEvent(VanillaEvent(EventConstants::REQUEST_CHILDREN_FAILED, result));
    // Nobody listens: no error.
    bus.dispatchEvent(VanillaEvent(EventConstants::LANGUAGE_RELOADED));
    EXPECT_EQ(seen, std::vector<std::string>{"Processing failed"});
}

// Records one entry per handled event, in order, with an empty optional for an event without a
// flag.
class Listener : public platform::Trackable {
public:
    void handleToggle(VanillaEvent& event) { flags.push_back(event.flag()); }
    std::vector<std::optional<bool>> flags;
};

TEST(VanillaEventTest, MemberHandlerAddedTwiceRunsOncePerDispatch)
{
    platform::EventDispatcher bus;
    Listener listener;
    bus.addEventListener(EventConstants::TOGGLE_SIDE_MENU, &listener, &Listener::handleToggle);
    bus.addEventListener(EventConstants::TOGGLE_SIDE_MENU, &listener, &Listener::handleToggle);
    bus.dispatchEvent(VanillaEvent(EventConstants::TOGGLE_SIDE_MENU));
    bus.dispatchEvent(VanillaEvent(EventConstants::TOGGLE_SIDE_MENU, true));
    // Two dispatches give two entries; if the second registration counted, there would be four.
    EXPECT_EQ(listener.flags, (std::vector<std::optional<bool>>{std::nullopt, true}));
}

TEST(VanillaEventTest, ToStringShowsTheEventButNoPassword)
{
    auto account = std::make_shared<AccountVO>();
    account->id = 12;
    account->username = "parent";
    account->password = "s3cr3t-Pa55";
    auto result = std::make_shared<WebServiceResultVO>();
    result->status = 2;
    result->message = "Log in again";
    result->data = account;
    const std::string text = VanillaEvent(EventConstants::LOGIN_FAILED, result).toString();
    EXPECT_EQ(text.find("s3cr3t"), std::string::npos) << text;
    EXPECT_NE(text.find("password=***"), std::string::npos) << text;
    EXPECT_EQ(text, "[VanillaEvent type=\"LOGIN_FAILED\" data=[WebServiceResultVO status=2 message=\"Log in again\" "
                    "data=[AccountVO id=12 username=\"parent\" password=***] childID=0] bubbles=false "
                    "cancelable=false eventPhase=0]");

    auto child = std::make_shared<ChildVO>();
    child->id = 7;
    child->firstname = "Ania";
    const auto screen = std::make_shared<ScreenVO>(
        ScreenVO{.id = ScreenConstants::SCREEN_METER, .data = child, .backEnabled = false, .firstInStack = true});
    EXPECT_EQ(VanillaEvent(EventConstants::CHANGE_SCREEN, screen).toString(),
              "[VanillaEvent type=\"CHANGE_SCREEN\" data=[ScreenVO id=\"METER\" data=[ChildVO id=7 "
              "firstname=\"Ania\"] navEnabled=true backEnabled=false firstInStack=true sideMenuEnabled=true "
              "rewardEnabled=true tipsEnabled=true] bubbles=false cancelable=false eventPhase=0]");
    EXPECT_EQ(VanillaEvent(EventConstants::TOGGLE_SIDE_MENU, true, true).toString(),
              "[VanillaEvent type=\"TOGGLE_SIDE_MENU\" data=true bubbles=true cancelable=false eventPhase=0]");
    EXPECT_EQ(VanillaEvent(EventConstants::LOGIN).toString(),
              "[VanillaEvent type=\"LOGIN\" data=null bubbles=false cancelable=false eventPhase=0]");
}

} // namespace
} // namespace kwibo
