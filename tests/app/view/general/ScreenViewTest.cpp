/*
 * Checks what a screen does by itself: the busy indicator, the alert, the tips, and the order of
 * load, build and show. The fixture puts one TestScreen straight on the stage and calls init by
 * hand, since it has no context and so no mediator to do it. Children are found by type, and the
 * stage clock is advanced to let builds, fades and slides run. The last two tests add a presenter,
 * to see that a screen disposed in mid-slide or under an alert sends no late signals.
 */
#include "app/view/general/ScreenView.h"

#include "app/view/ViewTestSupport.h"
#include "app/view/components/Alert.h"
#include "app/view/components/Loader.h"
#include "app/view/components/Tip.h"
#include "app/view/general/ScreenPresenter.h"
#include "app/view/general/TestScreen.h"
#include "platform/framework/Context.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kwibo {
namespace {

using testing::ScreenLog;
using testing::TestScreen;

// Looks at direct children, in child order, so the last match lies above the others. The pointers
// are borrowed and go stale once their child is disposed, so call this again after a change.
template <typename T> std::vector<T*> childrenOf(platform::DisplayObjectContainer& container)
{
    std::vector<T*> out;
    for (int i = 0; i < container.numChildren(); ++i) {
        if (auto* child = dynamic_cast<T*>(container.childAt(i))) {
            out.push_back(child);
        }
    }
    return out;
}

// One built screen on the stage, without a presenter.
class ScreenViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No folders are given, so init builds the screen within the call and the tests start on a
        // finished one.
        screen_ = stage_.root().emplaceChild<TestScreen>(
            stage_.services(), TestScreen::Setup{"SCREEN", log_, {}, TestScreen::Hooks::Instant, false});
        screen_->init();
    }

    testing::ViewStage stage_;
    std::shared_ptr<ScreenLog> log_ = std::make_shared<ScreenLog>();
    TestScreen* screen_ = nullptr;
};

TEST_F(ScreenViewTest, BusyIndicatorCallsAreNotCounted)
{
    screen_->hideLoader();
    screen_->showLoader();
    screen_->showLoader();
    EXPECT_EQ(childrenOf<Loader>(*screen_).size(), 1u);
    screen_->hideLoader();
    EXPECT_TRUE(childrenOf<Loader>(*screen_).empty());
    EXPECT_FALSE(screen_->isLoaderShowing());
    screen_->hideLoader();
}

TEST_F(ScreenViewTest, TheBusyIndicatorIsTheTopmostChild)
{
    screen_->emplaceChild<platform::DisplayObjectContainer>();
    screen_->showLoader();
    EXPECT_NE(dynamic_cast<Loader*>(screen_->childAt(screen_->numChildren() - 1)), nullptr);
}

TEST_F(ScreenViewTest, AnAlertAskedForWhileOneIsUpIsDroppedAndItsListenerRunsWhenTheOneUpCloses)
{
    int closes = 0;
    screen_->showAlert("first");
    screen_->signalAlertHideComplete.addOnce([&] { ++closes; });
    screen_->showAlert("second");
    auto alerts = childrenOf<Alert>(*screen_);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->text(), "first");

    stage_.advance(0.5);
    stage_.harness().tap(160, 240);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(screen_->isAlertShowing());
    EXPECT_TRUE(childrenOf<Alert>(*screen_).empty());
    // Longer than the two seconds after which an alert closes by itself, so a timer that survived
    // the tap would raise closes to 2.
    stage_.advance(3.0);
    EXPECT_EQ(closes, 1);
}

TEST_F(ScreenViewTest, AnAlertAskedForWhileTheAlertClosesIsDropped)
{
    screen_->showAlert("Session ended");
    // The listener runs while the first alert is still closing. The screen counts that alert as up
    // and drops the new one, so a listener of this signal cannot chain a second alert directly.
    screen_->signalAlertHideComplete.addOnce([this] { screen_->showAlert("again"); });
    stage_.advance(2.5);
    EXPECT_FALSE(screen_->isAlertShowing());
    EXPECT_TRUE(childrenOf<Alert>(*screen_).empty());
}

TEST_F(ScreenViewTest, AnUntappedAlertClosesTwoSecondsAfterItsBuild)
{
    int closes = 0;
    screen_->signalAlertHideComplete.add([&] { ++closes; });
    screen_->showAlert("Processing failed");
    Alert* alert = childrenOf<Alert>(*screen_).at(0);
    // The two seconds count from the build and not from showAlert, so the build must be over
    // before the clock is read. Then 1.95 s is just short of the close, and 1.95 + 0.1 = 2.05 s is
    // just past it.
    while (!alert->isBuilt()) {
        stage_.frames(1);
    }
    stage_.advance(1.95);
    EXPECT_EQ(closes, 0);
    stage_.advance(0.1);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(screen_->isAlertShowing());
}

class ScreenTipsTest : public ScreenViewTest {
protected:
    void SetUp() override
    {
        ScreenViewTest::SetUp();
        // addTip records a text and a point; no Tip child exists until showTips.
        screen_->addTip("How many times did your child practice?", {110, 2});
        screen_->addTip("Encourage your child", {154, 250});
    }

    std::vector<Tip*> tips() { return childrenOf<Tip>(*screen_); }
    void waitBuilt()
    {
        for (int i = 0; i < 60; ++i) {
            const auto all = tips();
            // all_of is true for an empty list, so this returns at once when no tip is on the
            // screen. Otherwise the tips get up to 60 frames to build.
            if (std::all_of(all.begin(), all.end(), [](Tip* t) { return t->isBuilt(); })) {
                return;
            }
            stage_.frames(1);
        }
        FAIL() << "tips never built";
    }
};

TEST_F(ScreenTipsTest, TipsStandAtTheirDesignPoints)
{
    screen_->showTips();
    auto shown = tips();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_FLOAT_EQ(shown[0]->x(), 110.0f);
    EXPECT_FLOAT_EQ(shown[0]->y(), 2.0f);
    EXPECT_FLOAT_EQ(shown[1]->x(), 154.0f);
    EXPECT_FLOAT_EQ(shown[1]->y(), 250.0f);
    EXPECT_TRUE(screen_->tipsShowing());
}

TEST_F(ScreenTipsTest, RemovingBeforeAnyShowDoesNothing)
{
    EXPECT_FALSE(screen_->tipsShowing());
    screen_->removeTips();
    EXPECT_TRUE(tips().empty());
}

TEST_F(ScreenTipsTest, ASecondShowMakesASecondSetAndRemovingFadesOnlyThatOne)
{
    screen_->showTips();
    screen_->showTips();
    waitBuilt();
    ASSERT_EQ(tips().size(), 4u);
    // The set shown first comes first in child order, so indexes 0 and 1 are the pair that must
    // survive.
    auto firstSet = std::vector<Tip*>{tips()[0], tips()[1]};

    screen_->removeTips();
    EXPECT_TRUE(screen_->tipsShowing()); // fading out
    stage_.advance(1.1);
    EXPECT_EQ(tips(), firstSet);
    // False although two tips still stand: the answer follows the newest set, the one just
    // removed.
    EXPECT_FALSE(screen_->tipsShowing());
}

TEST_F(ScreenTipsTest, RemovingAgainDuringTheFadeChangesNothingAndANewShowFollowsOnceTheyAreGone)
{
    screen_->showTips();
    waitBuilt();
    screen_->removeTips();
    stage_.advance(0.5);
    // The fade keeps its first start: the tips are gone 0.5 + 0.6 = 1.1 s after the first removal,
    // the same span the test above allows for a single one.
    screen_->removeTips();
    EXPECT_EQ(tips().size(), 2u);
    stage_.advance(0.6);
    EXPECT_TRUE(tips().empty());
    screen_->showTips();
    EXPECT_EQ(tips().size(), 2u);
}

TEST_F(ScreenTipsTest, TipsHiddenBeforeTheyHaveBuiltThemselvesGoAtOnceAndNeverAppear)
{
    screen_->showTips();
    // No frame has run since showTips, so the tips are not built yet and leave within the call,
    // without a fade. The wait below checks that no build finishes late and brings them back.
    screen_->removeTips();
    EXPECT_TRUE(tips().empty());
    EXPECT_FALSE(screen_->tipsShowing());
    stage_.advance(1.0);
    EXPECT_TRUE(tips().empty());
    screen_->showTips();
    EXPECT_EQ(tips().size(), 2u);
}

TEST_F(ScreenTipsTest, AScreenDisposedWhileItsTipsFadeOutTakesThemAlong)
{
    screen_->showTips();
    waitBuilt();
    screen_->removeTips();
    stage_.advance(0.5);
    // screen_ must not be used from here on. The fade is half a second old, and the second that
    // follows runs past its end, where a fade left running would reach for tips that are gone.
    stage_.root().disposeChild(screen_);
    stage_.advance(1.0);
    EXPECT_EQ(stage_.root().numChildren(), 0);
}

TEST_F(ScreenViewTest, AScreenDisposedWhileItsFoldersLoadNeverBuildsAndFreesWhatArrived)
{
    auto* loading = stage_.root().emplaceChild<TestScreen>(
        stage_.services(),
        TestScreen::Setup{"LOADING", log_, {"assets/general/loader/{0}x"}, TestScreen::Hooks::Instant, false});
    loading->init(loading->setup().folders);
    stage_.frames(1);
    // Taken before dispose so that the textures can be counted afterwards. The test disposes the
    // screen directly, not through its parent, and goes on to ask the same object whether it was
    // built.
    platform::AssetManager* assets = loading->assets();
    loading->dispose();
    EXPECT_EQ(assets->numTextures(), 0u);
    // Gives files still on their way time to arrive. What comes in after dispose must be freed as
    // well, so the count has to stay 0.
    stage_.advance(1.0);
    EXPECT_EQ(assets->numTextures(), 0u);
    EXPECT_FALSE(loading->isBuilt());
    EXPECT_TRUE(std::find(log_->begin(), log_->end(), "LOADING build") == log_->end());
}

TEST_F(ScreenViewTest, TheShowWaitsForTheBuild)
{
    auto* loading = stage_.root().emplaceChild<TestScreen>(
        stage_.services(),
        TestScreen::Setup{"LOADING", log_, {"assets/general/loader/{0}x"}, TestScreen::Hooks::Instant, false});
    loading->init(loading->setup().folders);
    loading->show(false);
    // The hook itself writes show+, so the count tells when the hook ran, not when show was
    // called. After the load it must be exactly 1: the waiting show is carried out once.
    EXPECT_EQ(std::count(log_->begin(), log_->end(), "LOADING show+"), 0);
    stage_.advance(0.5);
    EXPECT_EQ(std::count(log_->begin(), log_->end(), "LOADING show+"), 1);
}

// A screen taken away in the middle of its slide ends nothing and sends
// no page view.
TEST(ScreenViewTransitionTest, AScreenDisposedDuringItsShowOrHideSignalsNoEnd)
{
    testing::ViewStage stage;
    testing::RecordedPageViews pages(stage.harness().runtime().analytics());
    auto log = std::make_shared<ScreenLog>();
    auto* presenter = stage.root().emplaceChild<ScreenPresenter>(stage.services());
    for (const bool showing : {true, false}) {
        SCOPED_TRACE(showing ? "show" : "hide");
        // Added as a plain child and not through showScreen, so show and hide can each be started
        // alone. The presenter link and init are therefore set by hand.
        auto* screen = presenter->addChild(std::make_unique<TestScreen>(
            stage.services(), TestScreen::Setup{"S", log, {}, TestScreen::Hooks::Slide, false}));
        screen->setPresenter(presenter);
        screen->init();
        int ends = 0;
        screen->signalShowComplete.add([&] { ++ends; });
        screen->signalHideComplete.add([&] { ++ends; });
        if (showing) {
            screen->show(false);
        } else {
            screen->hide(false);
        }
        // Still inside the slide, which the presenter tests see under way at 0.25 s. The second
        // after the disposal covers the moment at which it would have ended.
        stage.advance(0.2);
        presenter->disposeChild(screen);
        stage.advance(1.0);
        EXPECT_EQ(ends, 0);
    }
    EXPECT_TRUE(pages.paths().empty());
}

// The bar's back button is not under the alert: going back disposes the
// screen with its alert, and the alert's close never reaches its listener.
TEST(ScreenViewWithPresenterTest, GoingBackWhileAnAlertIsUpDisposesItWithTheScreen)
{
    testing::ViewStage stage;
    auto log = std::make_shared<ScreenLog>();
    auto context = platform::Context::create<platform::Context>(stage.root(), stage.viewTree());
    context->mediatorMap().mapView<TestScreen, testing::TestScreenMediator>();
    auto* presenter = stage.root().emplaceChild<ScreenPresenter>(stage.services());
    for (const char* id : {"METER", "CATEGORIES"}) {
        // id is captured as a bare pointer, which holds because it points to a string literal that
        // lives as long as the program.
        presenter->addScreen(id, [log, id](const ViewServices& services) {
            return std::make_unique<TestScreen>(services,
                                                TestScreen::Setup{id, log, {}, TestScreen::Hooks::Slide, false});
        });
    }
    presenter->showScreen(
        std::make_shared<ScreenVO>(ScreenVO{.id = "METER", .backEnabled = false, .firstInStack = true}));
    stage.advance(0.6);
    presenter->showScreen(std::make_shared<ScreenVO>(ScreenVO{.id = "CATEGORIES"}));
    stage.advance(0.6);

    ScreenView* categories = presenter->currentScreen();
    int returnedToLogin = 0;
    categories->showAlert("Session ended");
    categories->signalAlertHideComplete.addOnce([&] { ++returnedToLogin; });
    stage.advance(0.3);
    // An open alert does not block navigation, so going back is accepted. The slide out takes
    // about half a second, so the screen and its alert are gone before the alert's own two seconds
    // are up. The 3 s wait passes both moments.
    ASSERT_TRUE(presenter->showPreviousScreen());
    stage.advance(3.0);
    EXPECT_EQ(returnedToLogin, 0);
    EXPECT_EQ(presenter->stackSize(), 1u);
    EXPECT_EQ(std::count(log->begin(), log->end(), "CATEGORIES dispose"), 1);
}

} // namespace
} // namespace kwibo
