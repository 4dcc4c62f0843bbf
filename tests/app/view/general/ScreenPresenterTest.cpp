/*
 * Drives a real screen stack through forward, back and refused requests and checks its order of
 * events, its two locks, its path and the page views it sends. Screens are registered by id with
 * add, and an accepted request puts a new one on the stage. The mediator mapped in the fixture
 * then calls init, and screen and mediator write to one shared log that the tests read in slices.
 * Time moves when a test advances the stage, so a slide can be inspected halfway. Hooks::Instant
 * ends a transition within the call, and Hooks::Manual leaves its end to the test.
 */
#include "app/view/general/ScreenPresenter.h"

#include "app/view/ViewTestSupport.h"
#include "app/view/general/TestScreen.h"
#include "platform/framework/Context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kwibo {
namespace {

using testing::ScreenLog;
using testing::TestScreen;
using Hooks = TestScreen::Hooks;

// Stage width, and the distance a screen slides: a new one enters from x = 320 and a covered one
// rests at x = -320.
constexpr float kW = 320.0f;

// A presenter on the stage whose test screens get a mediator that calls
// init, as in the app.
class ScreenPresenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The context and its mapping are set up before the presenter, so they are in place when a
        // screen is added. Without the mediator nothing in these tests would call init, and no
        // screen would build.
        context_ = platform::Context::create<platform::Context>(stage_.root(), stage_.viewTree());
        context_->mediatorMap().mapView<TestScreen, testing::TestScreenMediator>();
        presenter_ = stage_.root().emplaceChild<ScreenPresenter>(stage_.services());
    }

    void add(const std::string& id, Hooks hooks = Hooks::Slide, const std::vector<std::string>& folders = {},
             bool buildThrows = false)
    {
        // The factory outlives this call and can run more than once, since a stack may hold two
        // screens of one id, so the arguments are captured by value. The screen gets log_ as a
        // shared pointer, which keeps the log alive while the screen can still write to it.
        presenter_->addScreen(id, [this, id, hooks, folders, buildThrows](const ViewServices& services) {
            return std::make_unique<TestScreen>(services, TestScreen::Setup{id, log_, folders, hooks, buildThrows});
        });
    }

    static std::shared_ptr<ScreenVO> request(const std::string& id, bool first = false, bool nav = true)
    {
        return std::make_shared<ScreenVO>(ScreenVO{.id = id, .navEnabled = nav, .firstInStack = first});
    }

    // Needs a non-empty stack, since the index is the size minus one. The unchecked cast holds
    // because add is how these tests register screens, and it builds a TestScreen.
    TestScreen* top() const { return static_cast<TestScreen*>(presenter_->stackedScreen(presenter_->stackSize() - 1)); }
    TestScreen* at(std::size_t i) const { return static_cast<TestScreen*>(presenter_->stackedScreen(i)); }

    std::vector<std::string> ids() const
    {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < presenter_->stackSize(); ++i) {
            out.push_back(at(i)->setup().name);
        }
        return out;
    }

    // The log since the last call.
    ScreenLog takeLog()
    {
        // read_ marks where the last slice ended. With 4 entries read and 5 in the log, this
        // returns the fifth and moves read_ to 5. Tests also call it with the result unused, to
        // skip the entries of their set-up.
        ScreenLog out(log_->begin() + static_cast<std::ptrdiff_t>(read_), log_->end());
        read_ = log_->size();
        return out;
    }

    // Shows `id` and lets both transitions end.
    void go(const std::string& id, bool first = false)
    {
        // A fatal assertion leaves this helper, not the test that called it. One second is ample
        // for the slide, which the tests below see running at 0.25 s and over at 0.55 s.
        ASSERT_TRUE(presenter_->showScreen(request(id, first)));
        stage_.advance(1.0);
        ASSERT_TRUE(presenter_->isIdle());
    }

    testing::ViewStage stage_;
    testing::RecordedPageViews pages_{stage_.harness().runtime().analytics()};
    std::unique_ptr<platform::Context> context_;
    ScreenPresenter* presenter_ = nullptr;
    std::shared_ptr<ScreenLog> log_ = std::make_shared<ScreenLog>();
    std::size_t read_ = 0;
};

TEST_F(ScreenPresenterTest, AnIdRegisteredTwiceThrowsAndTheFirstStays)
{
    add("LOGIN", Hooks::Instant);
    try {
        add("LOGIN", Hooks::Slide);
        FAIL() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Screen with id 'LOGIN' already defined. Cannot add two screens with the same id.");
    }
    // The idle check tells the two registrations apart: a Slide screen would still hold the show
    // lock when the call returns.
    ASSERT_TRUE(presenter_->showScreen(request("LOGIN", true)));
    // The instant screen was kept: shown and idle within the call.
    EXPECT_TRUE(presenter_->isIdle());
}

TEST_F(ScreenPresenterTest, TheFirstScreenFreesTheHideLockAtOnceAndTheShowLockWhenItsShowEnds)
{
    add("LOGIN");
    add("METER");
    ASSERT_TRUE(presenter_->showScreen(request("LOGIN", true, false)));
    EXPECT_FALSE(presenter_->isHideLocked());
    EXPECT_TRUE(presenter_->isShowLocked());
    EXPECT_EQ(takeLog(), (ScreenLog{"LOGIN init", "LOGIN build", "LOGIN start", "LOGIN show+"}));
    EXPECT_FLOAT_EQ(top()->x(), kW);
    EXPECT_FLOAT_EQ(top()->y(), 0.0f);

    stage_.advance(0.25);
    // One held lock is enough to refuse: the hide lock is free here, yet both directions are
    // turned down.
    EXPECT_FALSE(presenter_->showScreen(request("METER")));
    EXPECT_FALSE(presenter_->showPreviousScreen());
    stage_.advance(0.3);
    EXPECT_TRUE(presenter_->isIdle());
    EXPECT_FLOAT_EQ(top()->x(), 0.0f);
    EXPECT_EQ(takeLog(), ScreenLog{"LOGIN shown"});
    EXPECT_EQ(ids(), std::vector<std::string>{"LOGIN"});
    EXPECT_EQ(presenter_->stackString(), "/APP/LOGIN");
}

TEST_F(ScreenPresenterTest, AScreenWithFoldersShowsAfterItsLoadAndRequestsWaitForIt)
{
    add("LOGIN", Hooks::Instant);
    add("CATEGORIES", Hooks::Slide, {"assets/general/tip/{0}x"});
    add("RESULTS", Hooks::Instant);
    go("LOGIN", true);
    takeLog();

    ASSERT_TRUE(presenter_->showScreen(request("CATEGORIES")));
    // The old screen's hide runs at once; the new one's show waits for its build.
    EXPECT_EQ(takeLog(), (ScreenLog{"CATEGORIES init", "LOGIN hide+", "LOGIN hidden"}));
    // LOGIN is Instant, so its hide ended within the request. What refuses the two requests below
    // is the show of CATEGORIES, which has not ended.
    EXPECT_FALSE(presenter_->isHideLocked());
    EXPECT_FALSE(at(0)->visible());
    // Still loading: dropped, although the old screen is gone already.
    EXPECT_FALSE(presenter_->showScreen(request("RESULTS")));
    EXPECT_FALSE(presenter_->showPreviousScreen());

    stage_.advance(0.1);
    EXPECT_TRUE(top()->assetsLoaded() == false);
    EXPECT_TRUE(takeLog().empty());
    stage_.advance(0.2);
    EXPECT_EQ(takeLog(), (ScreenLog{"CATEGORIES build", "CATEGORIES start", "CATEGORIES show+"}));
    // A dropped request is not queued either: when the load ends, CATEGORIES comes up and RESULTS
    // does not.
    EXPECT_NE(top()->setup().name, "RESULTS");
    stage_.advance(0.5);
    EXPECT_EQ(takeLog(), ScreenLog{"CATEGORIES shown"});
    EXPECT_TRUE(presenter_->isIdle());
    EXPECT_EQ(ids(), (std::vector<std::string>{"LOGIN", "CATEGORIES"}));
}

TEST_F(ScreenPresenterTest, AScreenWithoutFoldersStartsItsShowWithinTheRequest)
{
    add("LOGIN", Hooks::Instant);
    add("SETTINGS");
    go("LOGIN", true);
    takeLog();
    ASSERT_TRUE(presenter_->showScreen(request("SETTINGS")));
    // With no load to wait for, the new screen is built and its show begun before the old one's
    // hide. With folders the same kind of request logs hide+ first, as in the test above.
    EXPECT_EQ(takeLog(), (ScreenLog{"SETTINGS init", "SETTINGS build", "SETTINGS start", "SETTINGS show+",
                                    "LOGIN hide+", "LOGIN hidden"}));
    // The request left its navigation flag on, which puts the screen at y = 50. With the flag off,
    // as for the first LOGIN above, it stands at 0.
    EXPECT_FLOAT_EQ(top()->y(), 50.0f);
}

TEST_F(ScreenPresenterTest, ARefusedRequestChangesNothing)
{
    add("METER", Hooks::Instant);
    add("CATEGORIES", Hooks::Instant);
    go("METER", true);
    const auto current = presenter_->currentScreenVO();
    const std::size_t children = static_cast<std::size_t>(presenter_->numChildren());

    // Three ways to be refused while idle: an id with no factory, a null request, and going back
    // with one screen on the stack.
    EXPECT_FALSE(presenter_->showScreen(request("UNKNOWN")));
    EXPECT_FALSE(presenter_->showScreen(nullptr));
    EXPECT_FALSE(presenter_->showPreviousScreen());

    EXPECT_EQ(presenter_->currentScreenVO(), current);
    EXPECT_EQ(presenter_->stackString(), "/APP/METER");
    EXPECT_EQ(ids(), std::vector<std::string>{"METER"});
    EXPECT_EQ(static_cast<std::size_t>(presenter_->numChildren()), children);
    EXPECT_TRUE(presenter_->isIdle());
}

TEST_F(ScreenPresenterTest, GoingBackCutsThePathShowsFromTheLeftAndDisposesTheTopWhenItsHideEnds)
{
    add("LOGIN");
    add("FORGOT_PASSWORD");
    go("LOGIN", true);
    go("FORGOT_PASSWORD");
    EXPECT_EQ(presenter_->stackString(), "/APP/LOGIN/FORGOT_PASSWORD");
    EXPECT_FLOAT_EQ(at(0)->x(), -kW);
    takeLog();

    // The path, the current request and the current screen change within the call. The stack and
    // the positions follow as the slides run.
    ASSERT_TRUE(presenter_->showPreviousScreen());
    EXPECT_EQ(presenter_->stackString(), "/APP/LOGIN");
    EXPECT_EQ(presenter_->currentScreenVO()->id, "LOGIN");
    EXPECT_EQ(presenter_->currentScreen(), at(0));
    EXPECT_TRUE(at(0)->visible());
    EXPECT_FLOAT_EQ(at(0)->x(), -kW);
    EXPECT_EQ(takeLog(), (ScreenLog{"LOGIN show-", "FORGOT_PASSWORD hide-"}));
    // Still on the stack until its hide ends.
    EXPECT_EQ(presenter_->stackSize(), 2u);

    stage_.advance(0.25);
    EXPECT_GT(at(0)->x(), -kW);
    EXPECT_LT(at(0)->x(), 0.0f);
    EXPECT_GT(at(1)->x(), 0.0f);
    stage_.advance(0.3);
    EXPECT_EQ(takeLog(), (ScreenLog{"LOGIN shown", "FORGOT_PASSWORD hidden", "FORGOT_PASSWORD dispose"}));
    EXPECT_EQ(ids(), std::vector<std::string>{"LOGIN"});
    EXPECT_EQ(presenter_->numChildren(), 1);
    EXPECT_FLOAT_EQ(at(0)->x(), 0.0f);
    EXPECT_TRUE(presenter_->isIdle());
}

TEST_F(ScreenPresenterTest, AFirstInStackScreenDisposesTheScreensBelowTopDownWhenTheCoveredOneHasHidden)
{
    add("METER");
    add("CATEGORIES");
    add("RESULTS");
    go("METER", true);
    go("CATEGORIES");
    go("RESULTS");
    EXPECT_EQ(presenter_->stackString(), "/APP/METER/CATEGORIES/RESULTS");
    takeLog();

    // METER is already at the bottom of the stack, yet the request makes a second METER screen and
    // does not reuse the first. The stack therefore grows to four before it is cut to one.
    ASSERT_TRUE(presenter_->showScreen(request("METER", true)));
    EXPECT_EQ(presenter_->stackString(), "/APP/METER");
    stage_.advance(0.25);
    // A forward request that is not first in stack disposed nothing.
    EXPECT_EQ(ids(), (std::vector<std::string>{"METER", "CATEGORIES", "RESULTS", "METER"}));
    stage_.advance(0.3);
    // The lower screens stay until RESULTS has ended its hide. Then the three old ones go from
    // index 2 down to 0, and the new METER moves to index 0.
    EXPECT_EQ(takeLog(),
              (ScreenLog{"METER init", "METER build", "METER start", "METER show+", "RESULTS hide+", "METER shown",
                         "RESULTS hidden", "RESULTS dispose", "CATEGORIES dispose", "METER dispose"}));
    EXPECT_EQ(ids(), std::vector<std::string>{"METER"});
    EXPECT_EQ(presenter_->numChildren(), 1);
    EXPECT_FALSE(presenter_->showPreviousScreen());
}

TEST_F(ScreenPresenterTest, TheCoveredScreenWaitsInvisibleOnTheStack)
{
    add("METER");
    add("CATEGORIES");
    go("METER", true);
    go("CATEGORIES");
    EXPECT_FALSE(at(0)->visible());
    EXPECT_FLOAT_EQ(at(0)->x(), -kW);
    EXPECT_TRUE(at(1)->visible());
    EXPECT_EQ(presenter_->currentScreen(), at(1));
}

TEST_F(ScreenPresenterTest, TheShowAndTheHideMayEndInEitherOrder)
{
    add("A", Hooks::Manual);
    add("B", Hooks::Manual);
    ASSERT_TRUE(presenter_->showScreen(request("A", true)));
    // Dispatches the signal that the hook left in pending and clears it, so one call belongs to
    // one transition. One is enough here, because the first screen has a show to end and no hide
    // beside it.
    at(0)->finishTransition();
    ASSERT_TRUE(presenter_->isIdle());

    // The hide ends first.
    ASSERT_TRUE(presenter_->showScreen(request("B")));
    at(0)->finishTransition();
    EXPECT_FALSE(presenter_->isHideLocked());
    EXPECT_TRUE(presenter_->isShowLocked());
    EXPECT_FALSE(presenter_->showPreviousScreen());
    at(1)->finishTransition();
    EXPECT_TRUE(presenter_->isIdle());

    // The show ends first.
    ASSERT_TRUE(presenter_->showPreviousScreen());
    at(0)->finishTransition();
    EXPECT_FALSE(presenter_->isShowLocked());
    EXPECT_TRUE(presenter_->isHideLocked());
    EXPECT_FALSE(presenter_->showScreen(request("B")));
    // Ending B's hide takes it off the stack within this call, so index 1 must not be used
    // afterwards.
    at(1)->finishTransition();
    EXPECT_TRUE(presenter_->isIdle());
    EXPECT_EQ(ids(), std::vector<std::string>{"A"});
}

// Navigation never freezes: both locks come free however the new screen's
// build goes.
TEST_F(ScreenPresenterTest, BothLocksComeFreeWhenAFolderFailsToLoadOrTheBuildBreaks)
{
    struct Case {
        const char* what;
        std::vector<std::string> folders;
        bool buildThrows;
    };
    const std::vector<Case> cases = {
        {"a folder that does not exist", {"assets/no/such/folder/{0}x"}, false},
        {"one good and one missing folder", {"assets/general/tip/{0}x", "assets/missing/{0}x"}, false},
        {"a build that throws", {}, true},
        {"a build that throws after a load", {"assets/general/tip/{0}x"}, true},
    };
    add("LOGIN", Hooks::Instant);
    go("LOGIN", true);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string id = "S" + std::to_string(n++);
        add(id, Hooks::Slide, c.folders, c.buildThrows);
        ASSERT_TRUE(presenter_->showScreen(request(id)));
        stage_.advance(1.0);
        EXPECT_TRUE(presenter_->isIdle());
        // A screen counts as built even when its folders failed or its build hook threw, and the x
        // of 0 below shows that its slide ran to the end too.
        EXPECT_TRUE(top()->isBuilt());
        EXPECT_FLOAT_EQ(top()->x(), 0.0f);
    }
    // Four cases plus LOGIN give 5: a screen whose load or build failed stays on the stack like
    // any other and can be left by going back.
    EXPECT_EQ(presenter_->stackSize(), cases.size() + 1);
    ASSERT_TRUE(presenter_->showPreviousScreen());
}

TEST_F(ScreenPresenterTest, AHookThatGivesNeitherASignalNorTrueIsAProgrammingError)
{
    add("BAD", Hooks::Invalid);
    try {
        // BAD has no folders, so its show hook runs within the request and the error reaches this
        // caller directly.
        presenter_->showScreen(request("BAD", true));
        FAIL() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Return value of onShowHook must be either a signal or a boolean value of true");
    }
}

TEST_F(ScreenPresenterTest, APageViewFollowsEveryCompletedShowWithThePathOfItsRequest)
{
    add("LOGIN");
    add("FORGOT_PASSWORD");
    add("METER");
    add("CATEGORIES");
    add("RESULTS");
    struct Step {
        const char* request; // "<" goes back
        bool first;
        const char* path; // the path right after the request
        // False marks a step that must be refused: its path repeats the one before it, and no page
        // view is expected.
        bool accepted;
    };
    const std::vector<Step> steps = {
        {"LOGIN", true, "/APP/LOGIN", true},
        {"FORGOT_PASSWORD", false, "/APP/LOGIN/FORGOT_PASSWORD", true},
        {"<", false, "/APP/LOGIN", true},
        {"<", false, "/APP/LOGIN", false},
        {"METER", true, "/APP/METER", true},
        {"CATEGORIES", false, "/APP/METER/CATEGORIES", true},
        {"RESULTS", false, "/APP/METER/CATEGORIES/RESULTS", true},
        {"NOWHERE", false, "/APP/METER/CATEGORIES/RESULTS", false},
        {"<", false, "/APP/METER/CATEGORIES", true},
        {"METER", true, "/APP/METER", true},
    };
    std::vector<std::string> expected;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.request);
        const bool accepted = std::string(step.request) == "<"
                                  ? presenter_->showPreviousScreen()
                                  : presenter_->showScreen(request(step.request, step.first));
        EXPECT_EQ(accepted, step.accepted);
        EXPECT_EQ(presenter_->stackString(), step.path);
        // Nothing is sent before the show has ended.
        EXPECT_EQ(pages_.paths(), expected);
        // The path is noted at the request but expected after the advance, so the list grows by
        // one per accepted step. The 10 steps give 8 page views, and /APP/LOGIN is among them
        // twice because going back to a screen counts as a show.
        if (accepted) {
            expected.emplace_back(step.path);
        }
        stage_.advance(0.6);
        EXPECT_EQ(pages_.paths(), expected);
    }
}

TEST_F(ScreenPresenterTest, NoPageViewWhereAnalyticsIsNotSupported)
{
    platform::AnalyticsTracker::setSupportedOverride(false);
    add("LOGIN", Hooks::Instant);
    // The Instant show completes within go, so an empty list is due to the override and not to a
    // show still under way.
    go("LOGIN", true);
    EXPECT_TRUE(pages_.paths().empty());
}

} // namespace
} // namespace kwibo
