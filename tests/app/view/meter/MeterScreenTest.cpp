/*
 * Drives the real meter screen through a navigation shell and checks what it puts on the bus, what
 * it draws and at which moment of its show. A test sets the active child, requests the screen,
 * steps frames until the view is built and then moves the harness clock to chosen times. Bus
 * listeners fill a shared list that takeHeard() empties, so a check sees just the events since the
 * last call. The push tests at the end reuse this and add a fake native extension that records
 * registrations. The active child and the stored first-run flag decide much of the outcome.
 */
#include "app/view/meter/MeterView.h"

#include "app/controller/RequestChildrenCommand.h"
#include "app/model/account/AccountModel.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/nativeExtensions/FakeNativeExtension.h"
#include "app/nativeExtensions/PushNotification.h"
#include "app/nativeExtensions/PushSubscription.h"
#include "app/theme/KWLabel.h"
#include "app/view/components/Meter.h"
#include "app/view/locale/Globals.h"
#include "app/view/navigator/NavigatorShell.h"
#include "app/view/utils/Utils.h"
#include "platform/device/DeviceInfo.h"
#include "platform/display/Button.h"
#include "platform/display/EventType.h"
#include "platform/runtime/Runtime.h"
#include "platform/tween/TweenEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kwibo {
namespace {

using Data = ScreenVO::Data;

std::shared_ptr<ChildVO> child(std::int32_t id, const char* firstname, std::int32_t days, const char* tip)
{
    auto c = std::make_shared<ChildVO>();
    c->id = id;
    c->firstname = firstname;
    c->daysPlayedThisWeek = days;
    c->tip = tip;
    return c;
}

// One bus event as the test saw it.
struct Heard {
    // Copied out of the event, because the event itself is gone once its dispatch has returned.
    std::string type;
    // Empty for an event sent without a flag, which differs from one that carries false.
    std::optional<bool> flag;
    std::shared_ptr<ScreenVO> screen;
};

// The shell with the real meter screen, its mediator and the bus, on the
// design screen. The children request goes nowhere: the side menu, which
// hears its outcome, is not part of this shell.
class MeterScreenTest : public ::testing::Test {
protected:
    // Height of the default shell stage. The pixel checks rely on it, so a shell of another size
    // would need other numbers.
    static constexpr float kStageHeight = 480.0f;
    static constexpr float kBar = 50.0f;

    void SetUp() override
    {
        Globals::InitLocalizationData("KEY;TEXT\r\nTIP_METER_1;How often?\r\nTIP_METER_2;Progress\r\n"
                                      "TIP_METER_3;Encourage\r\n");
        // Must come before the first screen request, since a new meter screen asks for the
        // children as soon as it is shown.
        shell_.context().commandMap().unmapEvent<RequestChildrenCommand>(EventConstants::REQUEST_CHILDREN);
        for (const char* type : {EventConstants::REQUEST_CHILDREN, EventConstants::TOGGLE_SIDE_MENU,
                                 EventConstants::CHANGE_SCREEN, EventConstants::BACK_SCREEN}) {
            // Added after the shell has been built, so the navigator's own listener was there
            // first. Events it causes while handling a request are therefore recorded ahead of
            // that request.
            shell_.context().addEventListener(type, [this](platform::Event& event) {
                // The cast is unchecked and relies on these four types being sent as VanillaEvent.
                auto& vanilla = static_cast<VanillaEvent&>(event);
                heard_.push_back({vanilla.type(), vanilla.flag(), vanilla.screenVO()});
            });
        }
        anna_ = child(7, "Anna", 2, "Anna played on two days.");
        sam_ = child(9, "Sam", 5, "Sam played every day!");
        shell_.children().setChildren(ChildList{anna_, sam_});
        accounts_ = shell_.context().injector().getInstance<AccountModel>();
        // The ID 42 comes back in the push tests as the channel name "user_42".
        accounts_->setAccount(std::make_shared<AccountVO>(AccountVO{42, "ouder", std::nullopt}));
    }

    NavigatorView& nav() { return shell_.navigator(); }
    platform::HeadlessHarness& harness() { return shell_.harness(); }

    // The screen after the login, no child active.
    MeterView* showAfterLogin()
    {
        // ID 0 stands for no active child. With it the screen's mediator asks for the side menu to
        // open.
        shell_.children().setActiveChildID(0);
        return show(std::make_shared<ScreenVO>(ScreenVO{.id = "METER",
                                                        .data = std::string("METER"),
                                                        .backEnabled = false,
                                                        .firstInStack = true,
                                                        .rewardEnabled = false,
                                                        .tipsEnabled = false}));
    }
    // A child picked in the side menu: active first, then its screen.
    MeterView* showChild(const std::shared_ptr<ChildVO>& picked)
    {
        // The view takes its child only if that child is the active one when it builds, so with
        // the two steps swapped the outcome would hang on timing.
        shell_.children().setActiveChildID(picked->id);
        return show(std::make_shared<ScreenVO>(
            ScreenVO{.id = "METER", .data = picked, .backEnabled = false, .firstInStack = true}));
    }
    MeterView* show(std::shared_ptr<ScreenVO> request)
    {
        shell_.changeScreen(std::move(request));
        auto* view = dynamic_cast<MeterView*>(nav().currentScreen());
        // The function returns a value, so an ASSERT macro, which returns nothing, cannot be used
        // here. A wrong screen type is reported and the caller gets null.
        EXPECT_NE(view, nullptr);
        return view;
    }
    // Frames until the view has built itself, which starts its show:
    // the times below count from there.
    void untilBuilt(MeterView* view)
    {
        // The loop is bounded, so a view that never finishes building fails the test instead of
        // hanging it. A view that is already built takes no step at all.
        for (int i = 0; i < 120 && !view->isBuilt(); ++i) {
            harness().step();
        }
        ASSERT_TRUE(view->isBuilt());
        // Restarts the count for runTo(). A test that shows a second screen has to come through
        // here again, or its times would still be measured from the first one.
        elapsed_ = 0.0;
    }
    void runTo(double seconds)
    {
        // Takes a moment on the show's clock, not a duration: runTo(0.45) followed by runTo(0.55)
        // advances 0.1 s. Times must rise within one show. Calls to harness().advance() or
        // settle() are not counted in elapsed_, so runTo() should not follow them without
        // untilBuilt() in between.
        harness().advance(seconds - elapsed_);
        elapsed_ = seconds;
    }
    // The result is in the view's coordinates, and the view starts below the bar. A panel 100 high
    // would rest at 480 - 50 - 100 = 330 in the view, which is 380 on the stage and puts its lower
    // edge at 480.
    float panelTarget(MeterView* view) { return kStageHeight - kBar - view->bottom()->height(); }
    // The colour drawn at a stage point.
    std::uint32_t colorAt(int x, int y)
    {
        // Draws the present state first; otherwise the pixel could come from an earlier frame.
        harness().renderNow();
        // Drops the top eight bits, the alpha, so colours compare as plain RGB values.
        return harness().pixel(x, y) & 0xFFFFFF;
    }
    void tapMeterButton(MeterView* view)
    {
        auto* button = view->meter()->button();
        // The meter has no button until its animation has brought one in, so a test must run far
        // enough into the show before it taps.
        ASSERT_NE(button, nullptr);
        // Sends the trigger straight to the button, without a touch. Its position and whatever
        // lies over it play no part.
        button->dispatchEvent(platform::Event(platform::EventType::Triggered));
    }
    // Hands over the list and leaves an empty one behind. Many tests call it just to discard what
    // the setup caused.
    std::vector<Heard> takeHeard() { return std::exchange(heard_, {}); }
    std::vector<std::string> heardTypes()
    {
        std::vector<std::string> types;
        for (const auto& h : takeHeard()) {
            types.push_back(h.type);
        }
        return types;
    }

    testing::NavigatorShell shell_;
    std::shared_ptr<AccountModel> accounts_;
    std::shared_ptr<ChildVO> anna_;
    std::shared_ptr<ChildVO> sam_;
    std::vector<Heard> heard_;
    double elapsed_ = 0.0;
};

TEST_F(MeterScreenTest, RightAfterLoginTheSideMenuOpensAndTheMeterStandsStillOverAnEmptyPanel)
{
    auto* view = showAfterLogin();
    // The navigator's own listener runs first, so the request is heard last.
    auto heard = takeHeard();
    // The exact count matters as much as the order: a second toggle or a repeated children request
    // would fail here.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].type, EventConstants::REQUEST_CHILDREN);
    EXPECT_EQ(heard[1].type, EventConstants::TOGGLE_SIDE_MENU);
    EXPECT_EQ(heard[1].flag, std::optional<bool>(true));
    EXPECT_EQ(heard[2].type, EventConstants::CHANGE_SCREEN);

    untilBuilt(view);
    // Longer than a child's whole show, whose last step, the tips, comes before 6.9 s. Whatever is
    // still missing now is not merely late.
    runTo(10.0);
    EXPECT_EQ(nav().title()->text(), "METER");
    EXPECT_FALSE(nav().rewardView()->visible());
    EXPECT_FALSE(nav().tipsButton()->visible());
    EXPECT_EQ(view->childVO(), nullptr);
    EXPECT_EQ(view->meter()->currentState(), Meter::STATE_INIT);
    EXPECT_EQ(view->meter()->button(), nullptr);
    EXPECT_EQ(view->panelBackground(), nullptr);
    EXPECT_EQ(view->text()->text(), "");
    EXPECT_FALSE(view->animationDone());
    EXPECT_FALSE(view->tipsShowing());
    // The flag stays unset, so the tips are kept for the first show that has a child.
    EXPECT_FALSE(Utils::loadEncryptedBoolean(shell_.harness().runtime().store(), StoreKeyConstants::FIRST_RUN_METER));
    EXPECT_TRUE(takeHeard().empty());
}

TEST_F(MeterScreenTest, BackOnTheScreenOpensTheSideMenuAgainOnlyWhileNoChildIsActive)
{
    showAfterLogin();
    shell_.settle();
    // Goes on top of the meter screen, which stays in the stack for the back request to return to.
    shell_.changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = "SETTINGS",
                                                            .data = std::string("Settings"),
                                                            .sideMenuEnabled = false,
                                                            .rewardEnabled = false,
                                                            .tipsEnabled = false}));
    shell_.settle();
    takeHeard();
    shell_.dispatch(VanillaEvent(EventConstants::BACK_SCREEN));
    auto heard = takeHeard();
    // The back request is heard first and the toggle second, the reverse of a screen change, where
    // the toggle comes before the request.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].type, EventConstants::TOGGLE_SIDE_MENU);
    EXPECT_EQ(heard[1].flag, std::optional<bool>(true));
    shell_.settle();

    // With a child active the screen leaves the menu alone.
    showChild(anna_);
    // Lets the first show with a child run past its tips, so nothing from it is pending when the
    // next screen is requested.
    shell_.settle(8.0);
    shell_.changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = "SETTINGS",
                                                            .data = std::string("Settings"),
                                                            .sideMenuEnabled = false,
                                                            .rewardEnabled = false,
                                                            .tipsEnabled = false}));
    shell_.settle();
    takeHeard();
    shell_.dispatch(VanillaEvent(EventConstants::BACK_SCREEN));
    EXPECT_EQ(heardTypes(), std::vector<std::string>{EventConstants::BACK_SCREEN});
}

TEST_F(MeterScreenTest, TheFirstShowWithAChildSlidesAnimatesRaisesThePanelAndShowsTheTipsOnce)
{
    auto* view = showChild(anna_);
    EXPECT_EQ(heardTypes(), (std::vector<std::string>{EventConstants::REQUEST_CHILDREN, EventConstants::CHANGE_SCREEN}))
        << "no side menu with a child active";
    untilBuilt(view);
    EXPECT_EQ(view->childVO(), anna_);
    EXPECT_EQ(view->text()->text(), "Anna played on two days.");
    EXPECT_EQ(view->meter()->score(), 2);

    // The times come in pairs just before and just after a step is due. The slide ends at 0.5 s,
    // so 0.45 must still find the view to the right of its place and 0.55 must find it there.
    runTo(0.45);
    EXPECT_GT(view->x(), 0.0f);
    // The meter waits for the slide: it is still in its initial state while the view moves.
    EXPECT_EQ(view->meter()->currentState(), Meter::STATE_INIT);
    runTo(0.55);
    EXPECT_FLOAT_EQ(view->x(), 0.0f);
    EXPECT_EQ(view->meter()->currentState(), Meter::STATE_SHAKE);
    // Already true while the meter has only begun to shake and the panel has not come up. It must
    // not be read as the end of the whole show.
    EXPECT_TRUE(view->animationDone());

    // The panel waits below the screen for 4 s, then rises in 0.5 s.
    runTo(3.95);
    EXPECT_FLOAT_EQ(view->bottom()->y(), kStageHeight);
    // Halfway through the rise the panel has to be strictly between its two ends, which rules out
    // a jump.
    runTo(4.25);
    EXPECT_LT(view->bottom()->y(), kStageHeight);
    EXPECT_GT(view->bottom()->y(), panelTarget(view));
    runTo(4.55);
    EXPECT_FLOAT_EQ(view->bottom()->y(), panelTarget(view));
    // Says the same as the line before without the helper: view offset, panel top and panel height
    // add up to the stage's height, so no gap is left below the panel.
    EXPECT_FLOAT_EQ(view->bottom()->y() + view->bottom()->height() + kBar, kStageHeight);

    runTo(6.75);
    EXPECT_FALSE(view->tipsShowing());
    // The flag is written together with the tips and not at the start of the show. A screen that
    // is left earlier does not use them up.
    EXPECT_FALSE(Utils::loadEncryptedBoolean(shell_.harness().runtime().store(), StoreKeyConstants::FIRST_RUN_METER));
    runTo(6.9);
    EXPECT_TRUE(view->tipsShowing());
    EXPECT_TRUE(Utils::loadEncryptedBoolean(shell_.harness().runtime().store(), StoreKeyConstants::FIRST_RUN_METER));

    // The next child's screen animates but shows no tips.
    shell_.settle();
    auto* next = showChild(sam_);
    untilBuilt(next);
    // Well past the moment at which the first show had its tips, so their absence is due to the
    // stored flag.
    runTo(8.0);
    EXPECT_EQ(next->meter()->currentState(), Meter::STATE_FINAL);
    EXPECT_FALSE(next->tipsShowing());
}

TEST_F(MeterScreenTest, ThePanelIsColouredByTheDaysPlayedHeldWithinZeroToThree)
{
    struct Row {
        std::int32_t days;
        std::uint32_t panel;
        std::uint32_t line;
        int score;
    };
    // The days are clamped before they choose a colour: -1 gives the row of 0, and 5 gives the row
    // of 3. The rows on either side of both limits pin that down.
    const std::vector<Row> rows = {
        {-1, 0xFCEE21, 0xCBC424, 0}, {0, 0xFCEE21, 0xCBC424, 0}, {1, 0xB1D92D, 0x9FBF32, 1},
        {2, 0x6DD90F, 0x6FB03C, 2},  {3, 0x00CD00, 0x41A743, 3}, {5, 0x00CD00, 0x41A743, 3},
    };
    // Marks the first run as done, so no row's show brings up tips.
    Utils::saveEncryptedBoolean(shell_.harness().runtime().store(), StoreKeyConstants::FIRST_RUN_METER, true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.days);
        // Gives each row its own ID, from 19 for -1 days to 25 for 5 days. None of them is 0,
        // which would mean no active child.
        auto picked = child(20 + row.days, "Kid", row.days, "Short tip.");
        // The list must hold the child before its ID is made active.
        shell_.children().setChildren(ChildList{picked});
        auto* view = showChild(picked);
        untilBuilt(view);
        // The needle has stopped and the panel has risen.
        runTo(4.6);
        EXPECT_EQ(view->meter()->score(), row.score);
        // The score is also the index of the needle's stop, so it has to stay within 0 to 3 here
        // as well.
        EXPECT_FLOAT_EQ(view->meter()->needle()->rotation(), Meter::kStops[static_cast<std::size_t>(row.score)]);
        // The panel's top two points show the line; below it the panel fills
        // down to the stage's bottom edge.
        const int top = static_cast<int>(kStageHeight - view->bottom()->height());
        EXPECT_EQ(colorAt(4, top), row.line);
        EXPECT_EQ(colorAt(4, top + 1), row.line);
        EXPECT_EQ(colorAt(4, top + 2), row.panel);
        // Rows count from 0, so the last one on the stage is 479.
        EXPECT_EQ(colorAt(4, static_cast<int>(kStageHeight) - 1), row.panel);
    }
}

TEST_F(MeterScreenTest, TheMetersButtonOpensTheCategoriesOfTheScreensChild)
{
    auto* view = showChild(anna_);
    untilBuilt(view);
    // The button pops in from 3.7 s of the show.
    runTo(4.0);
    takeHeard();
    tapMeterButton(view);
    auto heard = takeHeard();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].type, EventConstants::CHANGE_SCREEN);
    // Refers into the local list, which keeps the descriptor alive until the end of the test.
    const auto& request = *heard[0].screen;
    EXPECT_EQ(request.id, "CATEGORIES");
    // Compares pointers: the categories get the very child object the meter screen holds. If the
    // data were text or an ID, std::get would throw and fail the test.
    EXPECT_EQ(std::get<std::shared_ptr<ChildVO>>(request.data), anna_);
    EXPECT_TRUE(request.backEnabled && request.navEnabled && !request.firstInStack && request.sideMenuEnabled &&
                request.rewardEnabled && request.tipsEnabled);
    shell_.settle();
    EXPECT_EQ(nav().currentScreenVO()->id, "CATEGORIES");
}

TEST_F(MeterScreenTest, ATapActsOnlyForTheChildTheScreenWasMadeFor)
{
    auto* view = showChild(anna_);
    untilBuilt(view);
    runTo(4.0);
    takeHeard();
    // 0 is no active child and 9 is Sam, while the screen belongs to Anna, whose ID is 7. The
    // button is there in both cases, so the silence comes from the comparison at the moment of the
    // tap.
    for (const std::int32_t active : {0, 9}) {
        SCOPED_TRACE(active);
        shell_.children().setActiveChildID(active);
        tapMeterButton(view);
        EXPECT_TRUE(takeHeard().empty());
    }
}

TEST_F(MeterScreenTest, AnotherChildActiveBeforeTheBuildLeavesTheScreenEmpty)
{
    auto* view = showChild(anna_);
    // Sam picked while Anna's screen still loads: Anna's screen never shows Sam.
    shell_.children().setActiveChildID(sam_->id);
    untilBuilt(view);
    // Past every step of a normal show, so the empty screen is final. The request did carry Anna,
    // yet the view does not take her once she is no longer active.
    runTo(8.0);
    EXPECT_EQ(view->childVO(), nullptr);
    EXPECT_EQ(view->panelBackground(), nullptr);
    EXPECT_EQ(view->meter()->currentState(), Meter::STATE_INIT);
}

TEST_F(MeterScreenTest, BackFromTheCategoriesTheMeterKeepsItsFinalStateAndThePanelReturnsAtOnce)
{
    auto* view = showChild(anna_);
    untilBuilt(view);
    // After the tips at 6.9 s, so the first show is over and the meter has reached its final
    // state.
    runTo(7.5);
    // Kept now, to compare with where the panel stands after the return.
    const float target = panelTarget(view);
    tapMeterButton(view);
    // The hide takes 0.5 s. The view stays in the stack under the categories, which is why the
    // same pointer may be used after the back request.
    harness().advance(0.55);
    EXPECT_FLOAT_EQ(view->bottom()->y(), kStageHeight) << "the panel goes down with the hide";
    EXPECT_FLOAT_EQ(view->alpha(), 0.0f);
    shell_.settle();

    takeHeard();
    shell_.dispatch(VanillaEvent(EventConstants::BACK_SCREEN));
    EXPECT_EQ(heardTypes(), std::vector<std::string>{EventConstants::BACK_SCREEN});
    harness().advance(0.25);
    // On the way back the view comes in from the left, whereas a new screen comes in from the
    // right.
    EXPECT_LT(view->x(), 0.0f);
    EXPECT_GT(view->alpha(), 0.0f);
    EXPECT_LT(view->alpha(), 1.0f);
    // The panel is already moving after 0.25 s. The first show would have held it back for 4 s.
    EXPECT_LT(view->bottom()->y(), kStageHeight);
    harness().advance(0.3);
    EXPECT_FLOAT_EQ(view->x(), 0.0f);
    EXPECT_FLOAT_EQ(view->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(view->bottom()->y(), target);
    EXPECT_EQ(view->meter()->currentState(), Meter::STATE_FINAL);
    // The final state alone could also be reached by a replay, so the needle must have no tween
    // running either.
    EXPECT_FALSE(harness().tweens().isTweening(*view->meter()->needle()));
}

TEST_F(MeterScreenTest, ASecondChildShownOnTheSameViewReplacesThePanelInsteadOfAddingOne)
{
    auto* view = showChild(anna_);
    untilBuilt(view);
    const int parts = view->bottom()->numChildren();
    // Called directly while Anna is still the active child, so the check against the active child
    // does not come into it.
    view->updateChild(sam_);
    EXPECT_EQ(view->bottom()->numChildren(), parts);
    EXPECT_EQ(view->text()->text(), "Sam played every day!");
    // Sam's five days are clamped to the top score of 3.
    EXPECT_EQ(view->meter()->score(), 3);
    // Null is ignored: the view keeps Sam and does not empty itself.
    view->updateChild(nullptr);
    EXPECT_EQ(view->childVO(), sam_);
}

TEST_F(MeterScreenTest, AScreenTakenAwayInTheMiddleOfItsAnimationEndsNothing)
{
    // From the end of the slide (0.5 s) the presenter takes the next request;
    // the screen goes when the login screen's slide has ended, 0.5 s later.
    for (const double at : {0.6, 1.5, 3.0, 5.0, 6.0}) {
        SCOPED_TRACE(at);
        // Reset for every round, so a flag written in one round cannot hide or cause a failure in
        // the next.
        Utils::saveEncryptedBoolean(shell_.harness().runtime().store(), StoreKeyConstants::FIRST_RUN_METER, false);
        auto* view = showChild(anna_);
        untilBuilt(view);
        runTo(at);
        // Expires when the view is destroyed. The raw pointer must not be used after the login
        // screen has replaced it.
        std::weak_ptr<void> alive = view->lifetimeToken();
        // A logout: the login screen as the first in stack.
        shell_.changeScreen(std::make_shared<ScreenVO>(ScreenVO::loginRoot(std::string("LOGIN"))));
        // Runs beyond the time at which any delayed step of the removed show would have fired.
        shell_.settle(8.0);
        EXPECT_TRUE(alive.expired());
        EXPECT_FALSE(
            Utils::loadEncryptedBoolean(shell_.harness().runtime().store(), StoreKeyConstants::FIRST_RUN_METER));
        EXPECT_EQ(nav().currentScreenVO()->id, "LOGIN");
    }
}

// The push registration each meter screen makes, on a supported device
// whose native half records the calls.
class MeterPushTest : public MeterScreenTest {
protected:
    void SetUp() override
    {
        // GoogleTest calls just this override, so the shell's children, account and listeners are
        // set up by calling the base explicitly.
        MeterScreenTest::SetUp();
        install_.configure = [this](kwibo::testing::FakeNativeExtension& half) {
            // Reads channels_ when it is called, not when it is installed, so a test can change
            // what the device reports between two screens.
            half.functions["getSubscribedChannels"] = [this](const auto&) { return channels_; };
        };
        platform::DeviceInfo::setManufacturer("Android");
    }
    std::vector<std::vector<platform::ExtensionValue>> registrations()
    {
        // Gathers the calls of all native halves made so far. Nothing is cleared, so the counts in
        // the tests are running totals.
        std::vector<std::vector<platform::ExtensionValue>> out;
        for (const auto* half : install_.made) {
            for (const auto& call : half->calls) {
                if (call.name == "registerPush") {
                    out.push_back(call.args);
                }
            }
        }
        return out;
    }

    kwibo::testing::FakeInstall install_{PushNotification::EXTENSION_ID};
    // Left at its default, it names no channel, and the screens go on registering.
    platform::ExtensionValue channels_;
};

TEST_F(MeterPushTest, EveryNewScreenRegistersTheParentsChannelUntilTheDeviceReportsIt)
{
    const auto keys = PushSubscription::keysForMarket("us");
    showAfterLogin();
    ASSERT_EQ(registrations().size(), 1u);
    // The channel is "user_" followed by the account's ID, here 42. The keys are those of the "us"
    // market, the shell's default.
    EXPECT_EQ(registrations()[0],
              (std::vector<platform::ExtensionValue>{"user_42", keys.applicationID, keys.clientKey}));
    shell_.settle();
    showChild(anna_);
    // The second screen registers the same channel again, because the device has not reported it
    // yet.
    EXPECT_EQ(registrations().size(), 2u);
    shell_.settle();

    // The device may answer with JSON text or with a real array. In the array the channel comes
    // second, so looking at the first entry alone would not do.
    for (const auto& reported : {platform::ExtensionValue("[\"user_42\"]"),
                                 platform::ExtensionValue(platform::ExtensionValue::Array{"news", "user_42"})}) {
        channels_ = reported;
        showChild(sam_);
        shell_.settle();
        // Still the total from before: no new call was made for either form of the answer.
        EXPECT_EQ(registrations().size(), 2u);
    }
}

TEST_F(MeterPushTest, NoRegistrationWhenSwitchedOffWithoutKeysOrWithoutAnAccount)
{
    struct Row {
        const char* what;
        const char* market;
        bool switchedOff;
        std::int32_t accountID;
    };
    const std::vector<Row> rows = {
        {"push messages switched off", "us", true, 42},
        {"market pl has no keys", "pl", false, 42},
        {"no account id", "nl", false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // All three settings are written in every row, so nothing carries over from the row
        // before.
        Utils::saveEncryptedString(shell_.harness().runtime().store(), StoreKeyConstants::COUNTRY, row.market);
        Utils::saveEncryptedBoolean(shell_.harness().runtime().store(), StoreKeyConstants::DISABLE_PUSH_FORCED,
                                    row.switchedOff);
        // Changes the account in place, through the pointer the model hands out. It must happen
        // before the screen is shown, which is when registration is decided.
        accounts_->account()->id = row.accountID;
        showChild(anna_);
        shell_.settle();
        EXPECT_TRUE(registrations().empty());
    }
}

TEST_F(MeterPushTest, OnADesktopTheScreenRegistersNothingAndStillRuns)
{
    // Replaces the manufacturer chosen in SetUp and has to come before the screen, which looks for
    // push support when it starts.
    platform::DeviceInfo::setManufacturer("Linux Desktop");
    auto* view = showChild(anna_);
    untilBuilt(view);
    runTo(7.0);
    // Stronger than having no registration: the native half is not even created.
    EXPECT_TRUE(install_.made.empty());
    EXPECT_EQ(view->meter()->currentState(), Meter::STATE_FINAL);
}

} // namespace
} // namespace kwibo
