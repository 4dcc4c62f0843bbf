// A coupon typed and sent to the web API on a loopback server, through the
// app's own command, web service and HTTP client: the test reads what
// arrived.
#include "app/events/VanillaEvent.h"
#include "app/model/account/AccountModel.h"
#include "app/theme/KWButtonDialog.h"
#include "app/theme/KWButtonNavigation.h"
#include "app/theme/KWTextInput.h"
#include "app/view/ShellServerTest.h"
#include "app/view/components/Alert.h"
#include "app/view/components/Dialog.h"
#include "app/view/coupon/CouponWorld.h"
#include "app/view/locale/Globals.h"
#include "loopback/FakeWebApi.h"
#include "loopback/RecordedRequest.h"
#include "platform/input/PickerList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace kwibo {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;
using loopback::FakeWebApi;
using testing::CouponWorld;

// Rows of key and text parted by a semicolon, each ended by CRLF. The tests pick a reward by its
// list position, which counts from zero, so index 4 is COUPON_REWARD_5, "Ice cream". COUPON_SENT
// gives the start of the thanks: "Sent to" and the child's name make "Sent to Sam".
constexpr const char* kLocale = "KEY;TEXT\r\n"
                                "COUPON_REWARD_1;Choose\r\n"
                                "COUPON_REWARD_5;Ice cream\r\n"
                                "COUPON_SENT;Sent to\r\n"
                                "WEBSERVICE_FAILED;No connection\r\n";

// Pairs the inherited loopback server with a world that keeps the app's own web service, so a tap
// on the dialog's OK ends as a recorded HTTP request. A reply takes no fixed time, which is why
// the tests wait for it with runUntil rather than a plain settle.
class CouponServerTest : public testing::ShellServerTest {
protected:
    // Runs after world_ is constructed and before a test opens a screen, so the coupon screen is
    // built with these texts.
    void SetUp() override { world_.shell().context().locale().load(kLocale); }

    // The session cookie, as a login leaves it.
    bool logIn()
    {
        auto account = std::make_shared<AccountVO>();
        account->username = "ouder";
        account->password = "geheim";
        auto accounts = world_.shell().context().injector().getInstance<AccountModel>();
        // The account goes into the model before LOGIN is dispatched, because the event itself
        // carries no credentials.
        accounts->setAccount(account);
        world_.shell().dispatch(VanillaEvent(EventConstants::LOGIN));
        // No id was set above, so 42 shows that the server's answer has reached the model. The
        // account is fetched anew on every pass, so a replaced object is noticed too.
        return world_.harness().runUntil([&] { return accounts->account()->id == 42; });
    }

    // A reward chosen, send tapped and the dialog's OK.
    void send(CouponCreateView& view)
    {
        view.list()->setSelectedIndex(4);
        world_.tapCentre(*view.sendButton());
        // A fatal assertion leaves only this helper, not the calling test. It still keeps the
        // lines below from using a null dialog.
        ASSERT_NE(view.dialog(), nullptr);
        world_.settle(0.5);
        world_.tapCentre(*view.dialog()->okButton());
    }

    // Matches the exact path and keeps the order of arrival. The default path is that of child 7,
    // the one CouponWorld opens the screen for; another child's path can be passed to show that
    // nothing went there.
    std::vector<Fields> rewardsArrived(const std::string& path = "/ordavel/children/7/reward") const
    {
        std::vector<Fields> out;
        for (const auto& request : server_.requests()) {
            if (request.path == path) {
                out.push_back(request.formFields());
            }
        }
        return out;
    }

    // The false keeps the app's own web service in place of the scripted one. The base fixture is
    // constructed before this member and destroyed after it, so its server outlives the world that
    // talks to it.
    CouponWorld world_{320, 480, "us", false, serverRuntime()};
};

TEST_F(CouponServerTest, TheTypedCouponArrivesWithItsThreeFieldsAndIsThanked)
{
    ASSERT_TRUE(logIn());
    CouponCreateView* view = world_.open();
    ASSERT_NE(view, nullptr);
    world_.tapCentre(*view->themeButton(1));
    view->list()->setSelectedIndex(4);
    world_.tapCentre(*view->messageTextInput());
    // The text holds characters with a meaning in form encoding. Sent raw, the "&" would end the
    // message field early, and "%" and "=" could be misread too. The accented letter and the
    // rocket add UTF-8 sequences of two and four bytes.
    world_.harness().typeText("Brawo, Zoë! \xF0\x9F\x9A\x80 & 100% = ok");
    world_.tapCentre(*view->sendButton());
    ASSERT_NE(view->dialog(), nullptr);
    world_.settle(0.5);
    world_.tapCentre(*view->dialog()->okButton());

    ASSERT_TRUE(world_.harness().runUntil([&] { return view->isAlertShowing(); }));
    EXPECT_FALSE(view->isLoaderShowing());
    // The meter screen has loaded the server's children list meanwhile:
    // child 7 is Sam there.
    EXPECT_EQ(world_.harness().findFirst<Alert>()->text(), "Sent to Sam");
    // Compares the whole list, so a second request, an extra field or another field order fails as
    // well. Theme button 1 gives themeId "b", and the reward arrives with a trailing space that
    // the locale row does not have.
    EXPECT_EQ(rewardsArrived(), (std::vector<Fields>{{{"themeId", "b"},
                                                      {"message", "Brawo, Zo\xC3\xAB! \xF0\x9F\x9A\x80 & 100% = ok"},
                                                      {"reward", "Ice cream "}}}));
    ASSERT_EQ(world_.events().size(), 1u);
    // The label joins theme id and reward with an underscore: "b", "_" and "Ice cream ". Since
    // open() clears the analytics, the single event counted above belongs to this coupon.
    EXPECT_EQ(world_.events()[0].label, "b_Ice cream ");
}

TEST_F(CouponServerTest, WithoutASessionTheServerSendsTheParentBackToLogIn)
{
    CouponCreateView* view = world_.open();
    ASSERT_NE(view, nullptr);
    view->list()->setSelectedIndex(4);
    world_.tapCentre(*view->sendButton());
    world_.settle(0.5);
    world_.tapCentre(*view->dialog()->okButton());
    ASSERT_TRUE(world_.harness().runUntil([&] { return view->isAlertShowing(); }));
    EXPECT_EQ(world_.harness().findFirst<Alert>()->text(), "Please log in again");
    // The request did reach the server, so the refusal is the server's answer and not a check made
    // before sending.
    EXPECT_EQ(rewardsArrived().size(), 1u);
    // Fifty frames of 50 ms, time for the alert to pass and the change of screen to be dispatched.
    // The list of screens was emptied by open(), so its last entry comes from this test.
    world_.settle(2.5);
    ASSERT_FALSE(world_.screens.empty());
    EXPECT_EQ(world_.screens.back()->id, ScreenConstants::SCREEN_LOGIN);
}

TEST_F(CouponServerTest, AReplyActsOnlyOnTheScreenWhoseCouponItAnswers)
{
    // Both replies wait for the test: the first coupon goes through, the
    // second is refused.
    std::promise<void> releaseFirst;
    std::promise<void> releaseSecond;
    // Shared futures can be copied into the handler, which a plain future cannot.
    auto first = releaseFirst.get_future().share();
    auto second = releaseSecond.get_future().share();
    std::mutex mutex;
    int arrived = 0;
    server_.handle("POST", "/ordavel/children/7/reward", [&, first, second](const loopback::RecordedRequest&) {
        int n = 0;
        {
            // The lock covers the counter alone. Waiting while holding it would block the second
            // request and the test's own look at arrived. The copy in n tells a request its place
            // after the lock is gone.
            std::lock_guard lock(mutex);
            n = ++arrived;
        }
        if (n == 1) {
            // The wait is bounded, so a test that stops early at a failed assertion does not leave
            // the handler blocked for good.
            first.wait_for(std::chrono::seconds(5));
            return FakeWebApi::json(R"({"statusCode":0})");
        }
        second.wait_for(std::chrono::seconds(5));
        return FakeWebApi::json(R"({"statusCode":1,"statusMessage":"Coupon refused"})");
    });
    // Counted on the bus and not on a screen, so the test knows that a reply was handled even when
    // the screen on view rightly shows nothing.
    int successes = 0;
    int failures = 0;
    world_.shell().context().addEventListener(EventConstants::SUBMIT_REWARD_SUCCESS,
                                              [&](platform::Event&) { ++successes; });
    world_.shell().context().addEventListener(EventConstants::SUBMIT_REWARD_FAILED,
                                              [&](platform::Event&) { ++failures; });
    ASSERT_TRUE(logIn());
    CouponCreateView* firstScreen = world_.open();
    ASSERT_NE(firstScreen, nullptr);
    send(*firstScreen);
    ASSERT_TRUE(firstScreen->isLoaderShowing());
    // The bar stays tappable over the busy indicator: back, and a new
    // coupon screen for the same child.
    world_.tapCentre(*world_.navigator().backButton());
    world_.settle();
    world_.tapCentre(*world_.navigator().rewardButton());
    world_.settle();
    CouponCreateView* secondScreen = world_.coupon();
    ASSERT_NE(secondScreen, nullptr);
    ASSERT_EQ(world_.count(EventConstants::BACK_SCREEN), 1u);
    ASSERT_FALSE(secondScreen->isLoaderShowing()) << "a new screen";
    send(*secondScreen);
    // Both coupons must be in flight before either reply is released; otherwise the first answer
    // could come before the second coupon exists and the test would prove nothing.
    ASSERT_TRUE(world_.harness().runUntil([&] {
        std::lock_guard lock(mutex);
        return arrived == 2;
    }));

    releaseFirst.set_value();
    ASSERT_TRUE(world_.harness().runUntil([&] { return successes == 1; }));
    world_.settle();
    EXPECT_FALSE(secondScreen->isAlertShowing()) << "the first coupon's success is not the second's";
    EXPECT_TRUE(secondScreen->isLoaderShowing());
    EXPECT_EQ(world_.coupon(), secondScreen);
    EXPECT_TRUE(world_.events().empty()) << "no coupon counted as sent";

    releaseSecond.set_value();
    ASSERT_TRUE(world_.harness().runUntil([&] { return failures == 1; }));
    EXPECT_FALSE(secondScreen->isLoaderShowing());
    ASSERT_TRUE(secondScreen->isAlertShowing());
    EXPECT_EQ(world_.harness().findFirst<Alert>()->text(), "Coupon refused");
    // The same time that takes the parent to the login screen after a missing session; an ordinary
    // refusal leaves this screen in place.
    world_.settle(2.5);
    EXPECT_EQ(world_.coupon(), secondScreen) << "the parent may try again";
}

TEST_F(CouponServerTest, TheCouponGoesToTheChildItsScreenWasOpenedFor)
{
    ASSERT_TRUE(logIn());
    CouponCreateView* view = world_.open();
    ASSERT_NE(view, nullptr);
    // Another child became active while the screen was up (a tap or a link
    // taken as the screen leaves).
    world_.shell().children().setActiveChildID(8);
    // Child 8 is active by now, yet the request must still go to the path of child 7, and the
    // thanks must name Sam, who is child 7 in the server's list.
    send(*view);
    ASSERT_TRUE(world_.harness().runUntil([&] { return view->isAlertShowing(); }));
    EXPECT_EQ(rewardsArrived().size(), 1u);
    EXPECT_TRUE(rewardsArrived("/ordavel/children/8/reward").empty());
    EXPECT_EQ(world_.harness().findFirst<Alert>()->text(), "Sent to Sam");
}

} // namespace
} // namespace kwibo
