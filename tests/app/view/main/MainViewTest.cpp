/*
 * Runs the root view headless on a 320 by 480 stage and checks its start-up, the sliding side menu
 * and the handling of launch links. The tests drive it from outside, through events on the
 * context's bus and through the runtime's invocation, then read the view's positions and the
 * screen requests a listener has collected. Time moves when a test advances the harness, so the
 * slide checks depend on the sum of the steps before them.
 */
#include "app/view/main/MainView.h"

#include "app/context/AppContext.h"
#include "app/events/VanillaEvent.h"
#include "app/model/constants/Constants.h"
#include "app/model/constants/EventConstants.h"
#include "app/model/constants/LayoutConstants.h"
#include "app/model/constants/ScreenMetrics.h"
#include "app/model/general/ScreenVO.h"
#include "app/view/login/LoginView.h"
#include "app/view/navigator/NavigatorView.h"
#include "app/view/sidemenu/SideMenuView.h"
#include "app/view/utils/SolidColorImage.h"
#include "harness/HeadlessHarness.h"
#include "platform/device/AppInvocation.h"
#include "platform/device/InvokeEvent.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kwibo {
namespace {

// The root view on the design screen, built as at start-up.
class MainViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScreenMetrics::compute(320, 480)->apply();
        platform::HeadlessHarness::Options o;
        o.pixelWidth = 320;
        o.pixelHeight = 480;
        o.contentScale = 1.0f;
        o.assetScale = 1.0f;
        harness_ = std::make_unique<platform::HeadlessHarness>(o);
        main_ = harness_->stage().emplaceChild<MainView>();
        main_->context().addEventListener(EventConstants::CHANGE_SCREEN, [this](platform::Event& e) {
            if (auto* v = dynamic_cast<VanillaEvent*>(&e); v && v->screenVO()) {
                requests_.push_back(v->screenVO());
            }
        });
        // The view finishes setting itself up over later frames, so no test body starts before it
        // reports that it is initialized.
        ASSERT_TRUE(harness_->runUntil([this] { return main_->initialized(); }));
    }
    void TearDown() override
    {
        // The stage belongs to the harness, so the view has to go before the harness does.
        harness_->stage().disposeChild(main_);
        harness_.reset();
        ScreenMetrics::compute(320, 480)->apply();
    }

    // Without a value the event flips the menu; with one it names the state wanted, so closing a
    // closed menu changes nothing.
    void toggle(std::optional<bool> open)
    {
        if (open) {
            main_->context().eventDispatcher().dispatchEvent(VanillaEvent(EventConstants::TOGGLE_SIDE_MENU, *open));
        } else {
            main_->context().eventDispatcher().dispatchEvent(VanillaEvent(EventConstants::TOGGLE_SIDE_MENU));
        }
    }
    void link(const std::string& text) { harness_->runtime().invocation().invoke({text}); }

    std::unique_ptr<platform::HeadlessHarness> harness_;
    // Held by the stage; the pointer is good until TearDown disposes of the view.
    MainView* main_ = nullptr;
    std::vector<std::shared_ptr<ScreenVO>> requests_;
};

TEST_F(MainViewTest, BuildsTheThemeNavigatorAndSideMenuAndShowsTheLoginScreen)
{
    ASSERT_NE(main_->navigator(), nullptr);
    ASSERT_NE(main_->sideMenu(), nullptr);
    EXPECT_EQ(main_->childIndex(main_->navigator()), 0) << "the side menu lies above the navigation view";
    // Closed, the menu rests at x = 270. Open, it lies at 0 and the navigation view has moved left
    // by the same 270.
    EXPECT_FLOAT_EQ(main_->sideMenu()->x(), 320.0f - 50.0f);
    ASSERT_TRUE(harness_->runUntil([this] { return main_->navigator()->currentScreen() != nullptr; }));
    EXPECT_NE(dynamic_cast<LoginView*>(main_->navigator()->currentScreen()), nullptr);
    EXPECT_EQ(main_->navigator()->currentScreenVO()->id, "LOGIN");
}

TEST_F(MainViewTest, SlidesTheSideMenuAndIgnoresRequestsDuringASlide)
{
    harness_->advance(1.0);
    toggle(std::nullopt); // closed: opens
    harness_->advance(0.1);
    toggle(false); // during the slide: ignored, also later
    // 0.1 + 0.25 = 0.35 s after the first toggle, when the slide has ended.
    harness_->advance(0.25);
    EXPECT_FLOAT_EQ(main_->sideMenu()->x(), 0.0f);
    EXPECT_FLOAT_EQ(main_->navigator()->x(), -(320.0f - 50.0f));
    // The overlay may not exist yet, so a null pointer counts as hidden.
    EXPECT_FALSE((main_->sideMenu()->returnOverlay() && main_->sideMenu()->returnOverlay()->visible()));
    // 0.35 + 1.7 = 2.05 s, just past the overlay's delay.
    harness_->advance(1.7);
    EXPECT_TRUE((main_->sideMenu()->returnOverlay() && main_->sideMenu()->returnOverlay()->visible()))
        << "2 s after the slide began";

    toggle(std::nullopt); // open: closes
    harness_->advance(0.35);
    EXPECT_FLOAT_EQ(main_->sideMenu()->x(), 270.0f);
    EXPECT_FLOAT_EQ(main_->navigator()->x(), 0.0f);
    toggle(false); // closing while closed stays closed
    harness_->advance(0.35);
    EXPECT_FLOAT_EQ(main_->sideMenu()->x(), 270.0f);
    // Waits out the overlay's 2 s delay once more, to show that a closed menu does not bring it
    // back.
    harness_->advance(2.0);
    EXPECT_FALSE((main_->sideMenu()->returnOverlay() && main_->sideMenu()->returnOverlay()->visible()));
}

TEST_F(MainViewTest, ALaunchLinkOpensAChildsMeterOnlyWhileAParentIsLoggedIn)
{
    link("kwibo://{\"child_id\":7}");
    // The link is noted and its id kept even with nobody logged in; what is held back is the
    // screen request.
    EXPECT_TRUE(main_->pushReceived());
    EXPECT_EQ(main_->childID(), 7);
    EXPECT_TRUE(requests_.empty()) << "nobody is logged in";

    main_->context().eventDispatcher().dispatchEvent(VanillaEvent(EventConstants::LOGIN_SUCCESS));
    link("kwibo://%7B%22child_id%22%3A9%7D");
    link("kwibo://%7B%22child_id%22%3A9%7D");
    ASSERT_EQ(requests_.size(), 2u) << "two links for the same child: two requests";
    const ScreenVO& vo = *requests_.back();
    EXPECT_EQ(vo.id, "METER");
    EXPECT_EQ(std::get<std::int32_t>(vo.data), 9);
    EXPECT_FALSE(vo.backEnabled);
    EXPECT_TRUE(vo.navEnabled);
    EXPECT_TRUE(vo.firstInStack);
    EXPECT_TRUE(vo.sideMenuEnabled && vo.rewardEnabled && vo.tipsEnabled);

    link("not a link");
    // An id of 0 is stored but opens nothing, so the count stays at the two earlier requests.
    link("kwibo://{\"child_id\":0}");
    EXPECT_EQ(requests_.size(), 2u);
    EXPECT_EQ(main_->childID(), 0);

    // After a logout the login screen is the root again: links are dropped.
    main_->context().eventDispatcher().dispatchEvent(
        VanillaEvent(EventConstants::CHANGE_SCREEN, std::make_shared<ScreenVO>("LOGIN", std::string("LOGIN"), false,
                                                                               false, true, false, false, false)));
    // The logout above went over the same bus and was recorded too; without this the check below
    // would fail.
    requests_.clear();
    link("kwibo://{\"child_id\":9}");
    EXPECT_TRUE(requests_.empty());
}

} // namespace
} // namespace kwibo
