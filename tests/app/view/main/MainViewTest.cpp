/*
 * Runs the root view in a headless harness and checks what it does with events from the app's bus
 * and with launch links. The tests dispatch events such as a side menu toggle, a login or a new
 * children list, let virtual time pass, and then read the navigator, the side menu and the models.
 * The fixture records the screen requests on the bus, so a test can tell a link that was acted on
 * from one that was dropped. The avatar test at the end builds its own harness, because it needs a
 * storage directory filled beforehand.
 */
#include "app/view/main/MainView.h"

#include "app/AppStateGuard.h"
#include "app/context/AppContext.h"
#include "app/events/VanillaEvent.h"
#include "app/model/children/ChildrenModel.h"
#include "app/model/constants/Constants.h"
#include "app/model/constants/EventConstants.h"
#include "app/model/constants/LayoutConstants.h"
#include "app/model/constants/ScreenMetrics.h"
#include "app/model/general/ScreenVO.h"
#include "app/model/service/FileCache.h"
#include "app/model/service/IWebService.h"
#include "app/model/service/WebServiceResultVO.h"
#include "app/view/login/LoginView.h"
#include "app/view/navigator/NavigatorView.h"
#include "app/view/sidemenu/AvatarLoader.h"
#include "app/view/sidemenu/AvatarTestSupport.h"
#include "app/view/sidemenu/ChildCell.h"
#include "app/view/sidemenu/SideMenuShell.h"
#include "app/view/sidemenu/SideMenuView.h"
#include "app/view/utils/SolidColorImage.h"
#include "harness/HarnessOptions.h"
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
        // The metrics are applied before the view is built, since the layout is worked out from
        // them.
        ScreenMetrics::compute(320, 480)->apply();
        harness_ = std::make_unique<platform::HeadlessHarness>(HarnessOptions::appScreen(320, 480));
        main_ = harness_->stage().emplaceChild<MainView>(harness_->runtime());
        // Records requests from the view and from the tests alike, in the order they come. A test
        // that dispatches CHANGE_SCREEN itself therefore clears the list before checking that
        // nothing was requested.
        main_->context().addEventListener(EventConstants::CHANGE_SCREEN, [this](platform::Event& e) {
            if (auto* v = dynamic_cast<VanillaEvent*>(&e); v && v->screenVO()) {
                requests_.push_back(v->screenVO());
            }
        });
        // The view finishes its set-up over some frames. A failed ASSERT in SetUp keeps the test
        // body from running on a view that is half ready.
        ASSERT_TRUE(harness_->runUntil([this] { return main_->initialized(); }));
    }
    void TearDown() override
    {
        // The view was built on the harness's runtime, so it goes first, while the runtime still
        // exists.
        harness_->stage().disposeChild(main_);
        harness_.reset();
    }

    // Without a value the event carries no wish and the menu flips; with true or false it asks for
    // that state, whatever the menu is doing now.
    void toggle(std::optional<bool> open)
    {
        if (open) {
            main_->context().eventDispatcher().dispatchEvent(VanillaEvent(EventConstants::TOGGLE_SIDE_MENU, *open));
        } else {
            main_->context().eventDispatcher().dispatchEvent(VanillaEvent(EventConstants::TOGGLE_SIDE_MENU));
        }
    }
    // Hands the text to the app as the argument it was opened with. The tests read childID() and
    // requests_ straight after, with no frame in between.
    void link(const std::string& text) { harness_->runtime().invocation().invoke({text}); }

    // Before the harness: the metrics come back once the runtime is gone.
    testing::AppStateGuard appState_;
    std::unique_ptr<platform::HeadlessHarness> harness_;
    // Owned by the stage, not by the fixture: the pointer holds until TearDown disposes of the
    // child.
    MainView* main_ = nullptr;
    std::vector<std::shared_ptr<ScreenVO>> requests_;
};

TEST_F(MainViewTest, BuildsTheThemeNavigatorAndSideMenuAndShowsTheLoginScreen)
{
    ASSERT_NE(main_->navigator(), nullptr);
    ASSERT_NE(main_->sideMenu(), nullptr);
    EXPECT_EQ(main_->childIndex(main_->navigator()), 0) << "the side menu lies above the navigation view";
    // A closed menu starts at 270, the screen width of 320 less 50. The slide test below comes
    // back to the same figure.
    EXPECT_FLOAT_EQ(main_->sideMenu()->x(), 320.0f - 50.0f);
    // Being initialized does not yet mean a screen is up, so the test runs on until the navigator
    // has one.
    ASSERT_TRUE(harness_->runUntil([this] { return main_->navigator()->currentScreen() != nullptr; }));
    EXPECT_NE(dynamic_cast<LoginView*>(main_->navigator()->currentScreen()), nullptr);
    EXPECT_EQ(main_->navigator()->currentScreenVO()->id, "LOGIN");
}

TEST_F(MainViewTest, SlidesTheSideMenuAndIgnoresRequestsDuringASlide)
{
    harness_->advance(1.0);
    toggle(std::nullopt); // closed: opens
    harness_->advance(0.1);
    // This falls 0.1 s into the slide. Had it been kept for later instead of dropped, the menu
    // would be closed again by the checks below.
    toggle(false); // during the slide: ignored, also later
    harness_->advance(0.25);
    // At 0.35 s the slide is over: the menu has moved from 270 to 0 and the navigation view from 0
    // to -270, both by the same distance.
    EXPECT_FLOAT_EQ(main_->sideMenu()->x(), 0.0f);
    EXPECT_FLOAT_EQ(main_->navigator()->x(), -(320.0f - 50.0f));
    EXPECT_FALSE((main_->sideMenu()->returnOverlay() && main_->sideMenu()->returnOverlay()->visible()));
    // Adds up to 2.05 s since the slide began (0.1 + 0.25 + 1.7), just past the two seconds after
    // which the return overlay shows.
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
    // Waits past the overlay's two seconds once more, so an overlay brought up late by either
    // closing request would be seen here.
    harness_->advance(2.0);
    EXPECT_FALSE((main_->sideMenu()->returnOverlay() && main_->sideMenu()->returnOverlay()->visible()));
}

TEST_F(MainViewTest, ALaunchLinkOpensAChildsMeterOnlyWhileAParentIsLoggedIn)
{
    link("kwibo://{\"child_id\":7}");
    // The link is read and its child remembered even with nobody logged in; what is held back is
    // the request for the screen.
    EXPECT_TRUE(main_->pushReceived());
    EXPECT_EQ(main_->childID(), 7);
    EXPECT_TRUE(requests_.empty()) << "nobody is logged in";

    // The login alone requests nothing for child 7, since the count below comes to two from the
    // two links that follow.
    main_->context().eventDispatcher().dispatchEvent(VanillaEvent(EventConstants::LOGIN_SUCCESS));
    // The percent-encoded spelling of {"child_id":9}; it has to be read just like the plain one
    // above.
    link("kwibo://%7B%22child_id%22%3A9%7D");
    link("kwibo://%7B%22child_id%22%3A9%7D");
    ASSERT_EQ(requests_.size(), 2u) << "two links for the same child: two requests";
    const ScreenVO& vo = *requests_.back();
    EXPECT_EQ(vo.id, "METER");
    // A link that comes while a parent is logged in passes the bare id as the screen's data, not a
    // ChildVO.
    EXPECT_EQ(std::get<std::int32_t>(vo.data), 9);
    EXPECT_FALSE(vo.backEnabled);
    EXPECT_TRUE(vo.navEnabled);
    EXPECT_TRUE(vo.firstInStack);
    EXPECT_TRUE(vo.sideMenuEnabled && vo.rewardEnabled && vo.tipsEnabled);

    link("not a link");
    link("kwibo://{\"child_id\":0}");
    // Still the two requests from before: neither text opened a screen. The id of 0 is taken over
    // as the current child all the same, as the next check shows.
    EXPECT_EQ(requests_.size(), 2u);
    EXPECT_EQ(main_->childID(), 0);

    // After a logout the login screen is the root again: links are dropped.
    main_->context().eventDispatcher().dispatchEvent(VanillaEvent(
        EventConstants::CHANGE_SCREEN, std::make_shared<ScreenVO>(ScreenVO::loginRoot(std::string("LOGIN")))));
    // The logout just dispatched was itself recorded, so it is removed before checking that the
    // link adds nothing.
    requests_.clear();
    link("kwibo://{\"child_id\":9}");
    EXPECT_TRUE(requests_.empty());
}

// A link that starts the app comes before the remembered login: it waits
// for that login's children list, and opens the child's meter only when
// the child is in it; a failed login or a logout drops it.
TEST_F(MainViewTest, ALinkReadBeforeTheLoginOpensItsChildOnceThatLoginsListIsIn)
{
    // One course of events between the link and the children list. opened says whether the child's
    // meter must be showing at the end.
    struct Row {
        const char* what;
        std::vector<std::int32_t> listed;
        bool failFirst;
        bool logOutFirst;
        bool opened;
    };
    const std::vector<Row> rows = {
        {"the child is in the list", {7, 8}, false, false, true},
        {"the child is not in the list", {8}, false, false, false},
        {"the login failed first", {7, 8}, true, false, false},
        {"a logout came before the list", {7, 8}, false, true, false},
    };
    auto& bus = main_->context().eventDispatcher();
    auto& injector = main_->context().injector();
    // Requests end only as the rows say.
    injector.unmap<IWebService>();
    injector.mapValue<IWebService>(std::make_shared<testing::CountingWebService>());
    auto children = injector.getInstance<ChildrenModel>();
    // Lets the first login screen finish its transition, so that each row starts from a navigator
    // at rest.
    harness_->advance(2.0);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Clears what the row before left behind. nullopt means that no list has come in, which is
        // not the same as an empty list.
        children->setChildren(std::nullopt);
        children->setActiveChildID(0);
        // Nobody is logged in at this point, so the link can only wait.
        link("kwibo://{\"child_id\":7}");
        // A successful login still follows the failed one. With child 7 in the list, the meter
        // staying childless shows that the failure dropped the link and did not merely delay it.
        if (row.failFirst) {
            auto failed = std::make_shared<WebServiceResultVO>();
            failed->message = "offline";
            bus.dispatchEvent(VanillaEvent(EventConstants::LOGIN_FAILED, failed));
        }
        bus.dispatchEvent(VanillaEvent(EventConstants::LOGIN_SUCCESS));
        // Here the first login does succeed, but the logout comes before its list. The list then
        // belongs to a second login, for which the link must no longer count.
        if (row.logOutFirst) {
            bus.dispatchEvent(VanillaEvent(EventConstants::CHANGE_SCREEN,
                                           std::make_shared<ScreenVO>(ScreenVO::loginRoot(std::string("LOGIN")))));
            harness_->advance(2.0);
            bus.dispatchEvent(VanillaEvent(EventConstants::LOGIN_SUCCESS));
        }
        // The version check shows the childless meter; the list comes in
        // while its transition runs.
        bus.dispatchEvent(VanillaEvent(EventConstants::CHANGE_SCREEN,
                                       std::make_shared<ScreenVO>(ScreenVO{.id = "METER",
                                                                           .data = std::string("METER"),
                                                                           .backEnabled = false,
                                                                           .firstInStack = true,
                                                                           .rewardEnabled = false,
                                                                           .tipsEnabled = false})));
        // The case depends on the list arriving in mid-transition. With an idle navigator the rows
        // would test something easier.
        ASSERT_FALSE(main_->navigator()->isIdle());
        ChildList list;
        for (const auto id : row.listed) {
            auto child = std::make_shared<ChildVO>();
            child->id = id;
            child->firstname = "Child " + std::to_string(id);
            list.push_back(child);
        }
        // The model is filled before the event goes out, because REQUEST_CHILDREN_SUCCESS only
        // announces the list and does not carry it.
        children->setChildren(list);
        // From here on the record holds only what the list sets off.
        requests_.clear();
        bus.dispatchEvent(VanillaEvent(EventConstants::REQUEST_CHILDREN_SUCCESS));
        // Three seconds leave time for the running transition to end and for the child's meter to
        // follow it.
        harness_->advance(3.0);

        const auto& shown = main_->navigator()->currentScreenVO();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->id, "METER");
        // Both meters have the id "METER", so the data tells them apart: the childless one holds a
        // text, for which get_if gives null, and the opened one holds the child.
        const auto* child = std::get_if<std::shared_ptr<ChildVO>>(&shown->data);
        EXPECT_EQ(child != nullptr && *child && (*child)->id == 7, row.opened);
        EXPECT_EQ(children->activeChildID(), row.opened ? 7 : 0);
        // Once only: a later list opens nothing more.
        requests_.clear();
        // The same event again, with child 7 still listed in three of the rows: a link that was
        // used or dropped must not come back to life.
        bus.dispatchEvent(VanillaEvent(EventConstants::REQUEST_CHILDREN_SUCCESS));
        harness_->advance(3.0);
        EXPECT_TRUE(requests_.empty());

        // Back to nobody logged in for the next row.
        bus.dispatchEvent(VanillaEvent(EventConstants::CHANGE_SCREEN,
                                       std::make_shared<ScreenVO>(ScreenVO::loginRoot(std::string("LOGIN")))));
        // The login screen has to be fully in before the next row sends its link.
        harness_->advance(3.0);
    }
}

// The root view hands the loader it makes to the navigation bar and to the
// side menu's rows; the pictures come from the file cache.
TEST(MainViewAvatarsTest, TheBarAndTheSideMenuRowsShowAvatarsThroughTheRootViewsLoader)
{
    ScreenMetrics::compute(320, 480)->apply();
    // Declared before the harness and so destroyed after it: the directory outlasts the runtime
    // that uses it.
    testing::TempDirectory storage;
    platform::HeadlessHarness harness(HarnessOptions::appScreen(320, 480).storage(storage.path()));
    // The entries as an earlier run left them in the storage directory.
    FileCache earlier;
    // The menu row and the bar use pictures of different sizes, each under its own cache key. Were
    // one missing, that place would have to download it from an address that does not answer.
    for (const int size : {AvatarLoader::ROW_AVATAR_SIZE, AvatarLoader::BAR_AVATAR_SIZE}) {
        ASSERT_TRUE(earlier.writeBytesToCache(AvatarLoader::cacheKey(7, size), Constants::DEFAULT_CACHE_TIME,
                                              testing::imageFile(size, size, 0x3366CC), FileCache::JPEG_EXTENSION));
    }
    auto& runtime = harness.runtime();
    // Nothing is downloaded: an address nobody answers.
    MainView* main = harness.stage().emplaceChild<MainView>(
        runtime, [] { return std::string("https://127.0.0.1:1/avatar/{0}/{1}"); });
    ASSERT_TRUE(harness.runUntil([main] { return main->initialized(); }));
    // The login screen's transition ends first.
    harness.advance(2.0);

    auto children = main->context().injector().getInstance<ChildrenModel>();
    auto child = std::make_shared<ChildVO>();
    child->id = 7;
    child->firstname = "Sam";
    // The list and the active child are in the model before the events below tell the views to
    // read them.
    children->setChildren(ChildList{child});
    children->setActiveChildID(7);
    auto& bus = main->context().eventDispatcher();
    bus.dispatchEvent(VanillaEvent(EventConstants::LOGIN_SUCCESS));
    bus.dispatchEvent(VanillaEvent(EventConstants::CHANGE_SCREEN,
                                   std::make_shared<ScreenVO>(ScreenVO{
                                       .id = "METER", .data = child, .backEnabled = false, .firstInStack = true})));
    bus.dispatchEvent(VanillaEvent(EventConstants::REQUEST_CHILDREN_SUCCESS));
    const auto rowAvatar = [main] {
        // The size is checked first because front() on an empty list is undefined, and the row
        // does not exist until the list has been taken in.
        const auto& rows = main->sideMenu()->childRows();
        return rows.size() == 1 && rows.front()->avatar() != nullptr;
    };
    // The pictures need not be there in the frame that asks for them, so the test runs until both
    // places have one.
    EXPECT_TRUE(harness.runUntil([&] { return rowAvatar() && main->navigator()->avatar() != nullptr; }));
    EXPECT_EQ(main->navigator()->avatarChildID(), 7);

    // As in the fixture's TearDown, the view goes before the harness, which here ends with the
    // scope.
    harness.stage().disposeChild(main);
}

} // namespace
} // namespace kwibo
