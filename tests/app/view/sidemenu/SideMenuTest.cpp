/*
 * Runs the whole side menu inside the navigation shell and checks its layout, its rows and what it
 * asks for on the event bus. The tests play the web service: they put children in the model or
 * build a failure, then dispatch the matching event and look at the menu. What the menu requests
 * is read from the shell's record of toggle, screen and logout events, and reading that record
 * empties it. Most tests therefore call start first, which loads the texts and lets the menu
 * build, and clear the record just before the step they check. Time passes only when a test
 * settles, steps or advances the shell.
 */
#include "app/view/sidemenu/SideMenuView.h"

#include "app/model/children/ChildrenModel.h"
#include "app/model/constants/ScreenConstants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/model/service/WebServiceResultVO.h"
#include "app/theme/KWLabel.h"
#include "app/view/ViewTestSupport.h"
#include "app/view/components/Alert.h"
#include "app/view/components/Tip.h"
#include "app/view/locale/Globals.h"
#include "app/view/sidemenu/ChildCell.h"
#include "app/view/sidemenu/IconCell.h"
#include "app/view/sidemenu/LabelCell.h"
#include "app/view/sidemenu/SideMenuShell.h"
#include "app/view/utils/SolidColorImage.h"
#include "app/view/utils/Utils.h"
#include "platform/display/NineSliceImage.h"
#include "platform/files/Directories.h"
#include "platform/files/FileSystem.h"
#include "platform/runtime/Runtime.h"
#include "platform/scrolling/ScrollContainer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kwibo {
namespace {

using testing::HeardEvent;
using testing::SideMenuShell;

// Only the id and first name are set; the other fields keep their defaults. The result is shared,
// so tests can compare the very object and not just its values.
std::shared_ptr<ChildVO> child(std::int32_t id, const char* firstname)
{
    auto c = std::make_shared<ChildVO>();
    c->id = id;
    c->firstname = firstname;
    return c;
}

// Status 2 stands for an ended session in these tests. A missing message makes the menu fall back
// to its own text.
std::shared_ptr<WebServiceResultVO> failure(std::int32_t status, std::optional<std::string> message)
{
    auto result = std::make_shared<WebServiceResultVO>();
    result->status = status;
    result->message = std::move(message);
    return result;
}

// What a descriptor holds, for comparing.
struct Descriptor {
    std::string id;
    // Stays empty when the screen carries a child instead of a title.
    std::string title;
    bool back, nav, first, sideMenu, reward, tips;
    // Compares every field, so an expected descriptor pins all six flags as well as the id and
    // title.
    bool operator==(const Descriptor&) const = default;
};

// The six flags are filled by position and share one type, so swapping two of them would still
// compile. Their order here must match the order of the fields in Descriptor.
Descriptor describe(const ScreenVO& vo)
{
    const auto* title = std::get_if<std::string>(&vo.data);
    return {vo.id,           title ? *title : "", vo.backEnabled,   vo.navEnabled,
            vo.firstInStack, vo.sideMenuEnabled,  vo.rewardEnabled, vo.tipsEnabled};
}

// Of the flags only "first" is set: no back button, navigation, side menu, reward or tips.
const Descriptor kLoginScreen{"LOGIN", "LOGIN", false, false, true, false, false, false};

class SideMenuTest : public ::testing::Test {
protected:
    // A market's locale file loaded, as the login screen's mediator
    // announces it.
    void loadLocale(const std::string& market)
    {
        const auto path = platform::Directories::applicationDirectory() / "locales" / (market + ".csv");
        const auto text = platform::FileSystem::readText(path);
        // A failed assertion leaves only this helper, so the calling test goes on without the
        // texts.
        ASSERT_TRUE(static_cast<bool>(text)) << path;
        // The texts must be in place before the event goes out, because the menu relabels its rows
        // in response to it.
        Globals::InitLocalizationData(text.value());
        shell_.dispatch(VanillaEvent(EventConstants::LANGUAGE_RELOADED));
    }
    // The English texts, then the menu's build.
    void start()
    {
        // Loading comes before the build, so the rows are labelled in English from the start and a
        // tip exists for the first list of children.
        loadLocale("us");
        shell_.settle();
        ASSERT_TRUE(menu().isBuilt());
    }

    SideMenuView& menu() { return shell_.menu(); }

    // A children reply as the web service leaves it: the list in the model,
    // then the success event.
    void reply(ChildList children, std::int32_t activeID = 0)
    {
        // The event carries no list, so the model has to be filled before it is dispatched. An
        // active id of 0 means that no child is active.
        shell_.children().setChildren(std::move(children));
        shell_.children().setActiveChildID(activeID);
        shell_.dispatch(VanillaEvent(EventConstants::REQUEST_CHILDREN_SUCCESS));
    }
    // The type decides which request is failing: the logout or the loading of the children.
    void fail(const char* type, std::shared_ptr<WebServiceResultVO> result)
    {
        shell_.dispatch(VanillaEvent(type, std::move(result)));
    }

    // Names come in the order of the rows on screen, which is the reverse of the order in the
    // model.
    std::vector<std::string> childNames()
    {
        std::vector<std::string> names;
        for (ChildCell* row : menu().childRows()) {
            names.push_back(row->label()->text());
        }
        return names;
    }
    std::vector<Tip*> tips()
    {
        // Tips are direct children of the menu, so walking its children also gives their stacking
        // order: the one added last comes last.
        std::vector<Tip*> out;
        for (int i = 0; i < menu().numChildren(); ++i) {
            if (auto* tip = dynamic_cast<Tip*>(menu().childAt(i))) {
                out.push_back(tip);
            }
        }
        return out;
    }
    Alert* alert()
    {
        for (int i = 0; i < menu().numChildren(); ++i) {
            if (auto* a = dynamic_cast<Alert*>(menu().childAt(i))) {
                return a;
            }
        }
        // Null means that no alert is up, which the tests use to see that it has closed.
        return nullptr;
    }
    std::vector<std::string> heardTypes()
    {
        std::vector<std::string> types;
        // Taking the events empties the shell's record, so a second call returns only what was
        // heard since.
        for (const auto& heard : shell_.takeHeard()) {
            types.push_back(heard.type);
        }
        return types;
    }
    // "TOGGLE_SIDE_MENU" with false, then "CHANGE_SCREEN": what every row
    // that leaves the menu asks for.
    std::optional<Descriptor> closedAndShown(std::shared_ptr<ScreenVO>* shown = nullptr)
    {
        const auto heard = shell_.takeHeard();
        // Both the number and the order count. The flag has to be an explicit false, since a
        // toggle without a flag is a different request. The size is tested first, which keeps the
        // indexing within bounds.
        if (heard.size() != 2 || heard[0].type != EventConstants::TOGGLE_SIDE_MENU ||
            heard[0].flag != std::optional<bool>(false) || heard[1].type != EventConstants::CHANGE_SCREEN ||
            !heard[1].screen) {
            // The failure is recorded without ending the test. The empty result also differs from
            // any expected descriptor, so a caller that compares it fails too.
            ADD_FAILURE() << "expected a close and a screen, heard " << heard.size() << " event(s)";
            return std::nullopt;
        }
        if (shown != nullptr) {
            *shown = heard[1].screen;
        }
        return describe(*heard[1].screen);
    }

    SideMenuShell shell_;
    // The ids 7, 8 and 9 are used throughout as active ids and as row tags.
    std::shared_ptr<ChildVO> anna_ = child(7, "Anna");
    std::shared_ptr<ChildVO> ben_ = child(8, "Ben");
    std::shared_ptr<ChildVO> cleo_ = child(9, "Cleo");
};

// One shell per screen size: not the fixture's, whose screen would be the
// wrong one.
TEST(SideMenuLayoutTest, ThePanelFillsTheStageRightOfTheStripWithRowsEdgeToEdge)
{
    struct Screen {
        int width, height;
    };
    for (const Screen screen : {Screen{320, 480}, Screen{640, 1136}, Screen{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        // Each size gets a shell of its own, which is destroyed before the next one is made.
        SideMenuShell shell(screen.width, screen.height);
        shell.settle();
        SideMenuView& view = shell.menu();
        ASSERT_TRUE(view.isBuilt());
        const float stageWidth = static_cast<float>(Constants::stageWidth());
        const float stageHeight = static_cast<float>(Constants::stageHeight());
        const float bar = static_cast<float>(LayoutConstants::navBarSize());

        EXPECT_FLOAT_EQ(view.width(), stageWidth);
        // Closed, the menu shows only its leftmost strip, one bar wide, at the right edge of the
        // stage.
        EXPECT_FLOAT_EQ(view.x(), stageWidth - bar) << "added at its closed place";
        // Child order is drawing order, so the list lies above the shadow, the shadow above the
        // background and the overlay beneath them all.
        EXPECT_EQ(view.childAt(0), view.returnOverlay());
        EXPECT_EQ(view.childAt(1), view.background());
        EXPECT_EQ(view.childAt(2), view.shadow());
        EXPECT_EQ(view.childAt(3), view.list());

        auto* overlay = view.returnOverlay();
        // The overlay covers only the strip, and it stays hidden until it is switched on.
        EXPECT_FALSE(overlay->visible());
        EXPECT_FLOAT_EQ(overlay->x(), 0.0f);
        EXPECT_FLOAT_EQ(overlay->width(), bar);
        EXPECT_FLOAT_EQ(overlay->height(), stageHeight);
        for (platform::DisplayObject* part :
             std::vector<platform::DisplayObject*>{view.background(), view.shadow(), view.list()}) {
            // The panel's parts start where the strip ends, so together with the strip they span
            // the stage.
            EXPECT_FLOAT_EQ(part->x(), bar);
            EXPECT_FLOAT_EQ(part->height(), stageHeight);
        }
        EXPECT_FLOAT_EQ(view.background()->width(), stageWidth - bar);
        EXPECT_FLOAT_EQ(view.list()->width(), stageWidth - bar);
        EXPECT_FLOAT_EQ(view.shadow()->width(), view.shadow()->texture()->width());

        shell.children().setChildren(ChildList{child(1, "A"), child(2, "B")});
        shell.dispatch(VanillaEvent(EventConstants::REQUEST_CHILDREN_SUCCESS));
        shell.harness().renderNow();
        // Design heights from top to bottom: the children's header, two child rows, the second
        // header and the three action rows.
        const std::vector<int> heights = {23, 66, 66, 23, 50, 50, 50};
        auto* list = view.list();
        ASSERT_EQ(list->numChildren(), static_cast<int>(heights.size()));
        float y = 0.0f;
        for (int i = 0; i < list->numChildren(); ++i) {
            SCOPED_TRACE(i);
            auto* row = list->childAt(i);
            EXPECT_FLOAT_EQ(row->x(), 0.0f);
            EXPECT_FLOAT_EQ(row->y(), y);
            EXPECT_FLOAT_EQ(row->width(), stageWidth - bar);
            EXPECT_FLOAT_EQ(row->height(), static_cast<float>(Utils::scaleHeight(heights[static_cast<size_t>(i)])));
            // The sum uses the row's real height, so each row must begin exactly where the one
            // above it ends, without gaps or overlap.
            y += row->height();
        }
    }
}

TEST_F(SideMenuTest, ChildRowsListTheChildrenLastFirstWithTheActiveOneSelected)
{
    start();
    struct Case {
        const char* what;
        std::int32_t activeID;
        const char* selected; // null: none
    };
    // The active id is matched against the list. Id 42 belongs to no child in it, so no row is
    // selected, just as with 0.
    const Case cases[] = {
        {"no active child", 0, nullptr},
        {"the middle child active", 8, "Ben"},
        {"the last child active", 9, "Cleo"},
        {"an active child not in the list", 42, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reply(ChildList{anna_, ben_, cleo_}, c.activeID);
        EXPECT_EQ(childNames(), (std::vector<std::string>{"Cleo", "Ben", "Anna"}));
        auto* list = menu().list();
        // Two headers, three children and three action rows.
        ASSERT_EQ(list->numChildren(), 8);
        EXPECT_EQ(list->childAt(0), menu().childrenHeader());
        for (int i = 0; i < 3; ++i) {
            ChildCell* row = menu().childRows()[static_cast<size_t>(i)];
            EXPECT_EQ(list->childAt(1 + i), row);
            EXPECT_EQ(row->id(), SideMenuView::ID_CHILD);
            EXPECT_EQ(row->tag(), row->userID());
            // The null check has to come first, because comparing a string with a null pointer is
            // undefined. For a null case each row is expected to be unselected.
            EXPECT_EQ(row->selected(), c.selected != nullptr && row->label()->text() == c.selected);
        }
        EXPECT_EQ(list->childAt(4), menu().kwiboHeader());
        EXPECT_EQ(list->childAt(5), menu().settingsRow());
        EXPECT_EQ(list->childAt(6), menu().aboutRow());
        EXPECT_EQ(list->childAt(7), menu().logoutRow());
    }
    EXPECT_EQ(menu().childRows()[0]->tag(), 9);
    EXPECT_EQ(menu().childRows()[2]->tag(), 7);
}

TEST_F(SideMenuTest, EveryReplyReplacesTheChildRowsAndDisposesTheOldOnes)
{
    // A reply that comes before the build is shown once the rows exist.
    reply(ChildList{anna_, ben_});
    // The children were already in the model when the build ran, so the first rows come from there
    // and not from a new event.
    start();
    EXPECT_EQ(childNames(), (std::vector<std::string>{"Ben", "Anna"}));

    // Weak tokens are kept instead of row pointers, which would dangle once the old rows are
    // destroyed.
    std::vector<std::weak_ptr<void>> old;
    for (ChildCell* row : menu().childRows()) {
        old.push_back(row->lifetimeToken());
    }
    reply(ChildList{anna_, ben_, cleo_}, 7);
    shell_.harness().step(); // destruction deferred past a dispatch ends by now
    for (const auto& token : old) {
        EXPECT_TRUE(token.expired()) << "the same children still get new rows";
    }
    EXPECT_EQ(childNames(), (std::vector<std::string>{"Cleo", "Ben", "Anna"}));

    reply(ChildList{});
    EXPECT_TRUE(menu().childRows().empty());
    // Two headers and three action rows: an empty list removes the child rows and nothing else.
    EXPECT_EQ(menu().list()->numChildren(), 5) << "the headers and the three rows stay";
    EXPECT_EQ(menu().list()->childAt(1), menu().kwiboHeader());
}

TEST_F(SideMenuTest, TappingAChildRowClosesTheMenuAndShowsThatChildsMeter)
{
    testing::RecordedPageViews analytics(shell_.harness().runtime().analytics());
    start();
    reply(ChildList{anna_, ben_, cleo_});
    shell_.placeOpen();
    // Drops what the setup put on the bus, since closedAndShown accepts exactly two events.
    shell_.takeHeard();

    // Picked, then picked again while already active: the same road.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Index 1 is Ben: the rows run Cleo, Ben, Anna.
        shell_.tap(*menu().childRows()[1]);
        std::shared_ptr<ScreenVO> shown;
        const auto descriptor = closedAndShown(&shown);
        ASSERT_TRUE(descriptor);
        // The title is empty because this screen carries the child itself as its data.
        EXPECT_EQ(*descriptor, (Descriptor{"METER", "", false, true, true, true, true, true}));
        ASSERT_TRUE(std::holds_alternative<std::shared_ptr<ChildVO>>(shown->data));
        // Compares pointers, so the screen must hold the same child object that the reply put in
        // the list.
        EXPECT_EQ(std::get<std::shared_ptr<ChildVO>>(shown->data), ben_);
        EXPECT_EQ(shell_.children().activeChildID(), ben_->id);
        // The transition has to end before the second round, as a tap during a screen change is
        // refused.
        shell_.settle();
        EXPECT_EQ(shell_.shell().navigator().currentScreenVO(), shown);
    }
    using Event = std::pair<std::string, std::string>;
    // One entry for each tap, including the one on the child that was already active.
    EXPECT_EQ(analytics.events(),
              (std::vector<Event>{{"/APP/SIDEMENU", "SWITCH_USER"}, {"/APP/SIDEMENU", "SWITCH_USER"}}));
}

TEST_F(SideMenuTest, AChildTappedWhileTheScreensChangeStaysUnpickedWithTheMenuOpen)
{
    start();
    reply(ChildList{anna_, ben_, cleo_});
    shell_.placeOpen();
    // The meter screen without a child, as the version check shows it
    // after login; its transition runs for more than 0.5 s.
    auto& navigator = shell_.shell().navigator();
    shell_.shell().changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_METER,
                                                                    .data = std::string("METER"),
                                                                    .backEnabled = false,
                                                                    .firstInStack = true,
                                                                    .rewardEnabled = false,
                                                                    .tipsEnabled = false}));
    // Kept so that the later check can tell whether the refused tap replaced the screen.
    const auto childless = navigator.currentScreenVO();
    // 0.35 s is well inside the transition; the assertion after it stops the test if the navigator
    // is idle already, since the tap would then prove nothing.
    shell_.harness().advance(0.35);
    ASSERT_FALSE(navigator.isIdle());
    shell_.takeHeard();

    shell_.tap(*menu().childRows()[1]);
    EXPECT_EQ(shell_.children().activeChildID(), 0) << "no child made active for a refused screen";
    // Only a toggle is ruled out here: another recorded event may still have been sent for the
    // refused screen.
    for (const auto& heard : shell_.takeHeard()) {
        EXPECT_NE(heard.type, EventConstants::TOGGLE_SIDE_MENU) << "the menu stays open";
    }
    EXPECT_EQ(navigator.currentScreenVO(), childless);

    // Once the transition has ended the same tap is taken.
    shell_.settle();
    ASSERT_TRUE(navigator.isIdle());
    // The row at index 1 is still Ben's, since no reply came in between.
    shell_.tap(*menu().childRows()[1]);
    std::shared_ptr<ScreenVO> shown;
    ASSERT_TRUE(closedAndShown(&shown));
    EXPECT_EQ(shell_.children().activeChildID(), ben_->id);
    EXPECT_EQ(navigator.currentScreenVO(), shown);
    EXPECT_EQ(std::get<std::shared_ptr<ChildVO>>(shown->data), ben_);
}

TEST_F(SideMenuTest, TheActionRowsCloseTheMenuAndOpenTheirScreens)
{
    start();
    reply(ChildList{anna_}, anna_->id);
    shell_.placeOpen();
    shell_.takeHeard();
    struct Case {
        const char* what;
        std::function<void()> act;
        Descriptor shown;
    };
    // The titles are the English texts loaded by start, so a missing locale entry would fail here
    // as well.
    const Case cases[] = {
        {"the settings row",
         [this] { shell_.tap(*menu().settingsRow()); },
         {"SETTINGS", "Settings", true, true, false, false, false, false}},
        {"the about row",
         [this] { shell_.tap(*menu().aboutRow()); },
         {"EXPLANATION", "About Kwibo", true, true, false, false, false, false}},
        // No rows carry these; their signals lead to the placeholder screens.
        {"add child",
         [this] { menu().signalAddChild.dispatch(); },
         {"ADD_CHILD", "My children", true, true, false, false, false, false}},
        {"my subscriptions",
         [this] { menu().signalMySubscriptions.dispatch(); },
         {"MY_SUBSCRIPTIONS", "My subscriptions", true, true, false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(closedAndShown(), std::optional<Descriptor>(c.shown));
        // Lets the screen change finish; otherwise the next case could be refused in
        // mid-transition.
        shell_.settle();
    }
    // The headers are not rows: a tap there does nothing.
    shell_.tap(*menu().kwiboHeader());
    // An empty record means that neither a toggle nor a screen was requested.
    EXPECT_TRUE(shell_.takeHeard().empty());
}

TEST_F(SideMenuTest, TheReturnOverlayClosesTheMenuOnlyWhenOnAndAChildIsActive)
{
    start();
    reply(ChildList{anna_, ben_});
    // A child's meter below, with the bar's side-menu button in the strip
    // that stays visible while the menu is open.
    shell_.shell().changeScreen(
        std::make_shared<ScreenVO>(ScreenVO{.id = "METER", .data = anna_, .backEnabled = false, .firstInStack = true}));
    shell_.settle();
    shell_.placeOpen();
    // The expected toggles are listed by their flag. An empty list means that the tap had no
    // effect on the menu, even where the bar's button lies under the finger.
    struct Case {
        const char* what;
        bool overlayOn;
        std::int32_t activeID;
        float y; // in the strip: on the bar's button (25) or below the bar
        std::vector<std::optional<bool>> toggles;
    };
    // The overlay sends an explicit false, which closes; the bar's button sends no flag. This is
    // how the cases tell which of the two took the tap.
    const std::optional<bool> close = false;
    const std::optional<bool> toggle = std::nullopt;
    // The two cases without an active child on the button and in the strip give the same empty
    // result: an overlay that is on takes the tap away from the button even when it does not close
    // the menu.
    const Case cases[] = {
        {"off: the bar's button takes the tap", false, 7, 25.0f, {toggle}},
        {"off, below the bar", false, 7, 240.0f, {}},
        {"on, no child active", true, 0, 240.0f, {}},
        {"on, over the bar's button, no child active", true, 0, 25.0f, {}},
        {"on, the active child not in the list", true, 42, 240.0f, {}},
        {"on, a child active", true, 7, 240.0f, {close}},
        {"on, over the bar's button, a child active", true, 7, 25.0f, {close}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shell_.children().setActiveChildID(c.activeID);
        menu().enableReturnOverlay(c.overlayOn);
        // Visibility follows the switch alone; whether a child is active matters only at the tap.
        EXPECT_EQ(menu().returnOverlay()->visible(), c.overlayOn);
        // Cleared after the state is set up, so that only events caused by the tap are counted.
        shell_.takeHeard();
        shell_.harness().tap(25.0f, c.y);
        std::vector<std::optional<bool>> toggles;
        for (const auto& heard : shell_.takeHeard()) {
            EXPECT_EQ(heard.type, EventConstants::TOGGLE_SIDE_MENU);
            toggles.push_back(heard.flag);
        }
        EXPECT_EQ(toggles, c.toggles);
    }
}

TEST_F(SideMenuTest, LoggingOutEndsTheSessionUnlessTheServerRefusedForAnotherReason)
{
    testing::RecordedPageViews analytics(shell_.harness().runtime().analytics());
    // A null result stands for the success event, which is sent without one.
    struct Case {
        const char* what;
        const char* outcome;
        std::shared_ptr<WebServiceResultVO> result;
        const char* alertText; // null: no alert
        bool sessionEnds;      // explicit logout stored, children gone
    };
    // Only status 2 turns a failed logout into an ended session. Statuses 1 and 0 keep the parent
    // logged in, and the last case has no message, so the menu's own text is expected.
    const Case cases[] = {
        {"success", EventConstants::LOGOUT_SUCCESS, nullptr, nullptr, true},
        {"the session had already ended", EventConstants::LOGOUT_FAILED, failure(2, "Session expired"),
         "Session expired", true},
        {"another refusal", EventConstants::LOGOUT_FAILED, failure(1, "Try again"), "Try again", false},
        {"a failed transfer", EventConstants::LOGOUT_FAILED, failure(0, std::nullopt),
         "Processing your information failed. Please try again later.", false},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Put back for each case, because an earlier case that ended the session left it true.
        Utils::saveEncryptedBoolean(shell_.harness().runtime().store(), StoreKeyConstants::EXPLICIT_LOGOUT, false);
        reply(ChildList{anna_, ben_}, anna_->id);
        shell_.placeOpen();
        shell_.takeHeard();
        // The counter runs on across the cases, so the check below looks for an increase of one.
        const int logouts = shell_.webService().logouts;

        shell_.tap(*menu().logoutRow());
        // The tap itself sends only the logout; the menu is not closed and no screen is requested
        // until the outcome is known.
        EXPECT_EQ(heardTypes(), std::vector<std::string>{"LOGOUT"});
        EXPECT_EQ(shell_.webService().logouts, logouts + 1) << "the command reached the web service";
        EXPECT_TRUE(menu().isLoaderShowing());

        if (c.result) {
            fail(c.outcome, c.result);
        } else {
            shell_.dispatch(VanillaEvent(c.outcome));
        }
        EXPECT_FALSE(menu().isLoaderShowing());
        EXPECT_EQ(Utils::loadEncryptedBoolean(shell_.harness().runtime().store(), StoreKeyConstants::EXPLICIT_LOGOUT),
                  c.sessionEnds);
        // Ending the session leaves the model without a list at all, which is not the same as
        // holding an empty one.
        EXPECT_EQ(shell_.children().children().has_value(), !c.sessionEnds);
        EXPECT_EQ(shell_.children().activeChildID(), c.sessionEnds ? 0 : anna_->id);
        // The rows go together with the session, before the alert has closed.
        EXPECT_EQ(menu().childRows().size(), c.sessionEnds ? 0u : 2u);

        const bool toLogin = c.sessionEnds;
        if (c.alertText == nullptr) {
            EXPECT_EQ(closedAndShown(), std::optional<Descriptor>(kLoginScreen));
        } else {
            // Half a second brings the alert up. The 2.5 s after the checks see it close by
            // itself, about 3 s after the outcome.
            shell_.settle(0.5);
            ASSERT_NE(alert(), nullptr);
            EXPECT_EQ(alert()->text(), c.alertText);
            EXPECT_TRUE(shell_.takeHeard().empty()) << "nothing before the alert has closed";
            shell_.settle(2.5);
            EXPECT_EQ(alert(), nullptr);
            if (toLogin) {
                // The login screen is requested only once the alert has gone, so the parent gets
                // to read the reason.
                EXPECT_EQ(closedAndShown(), std::optional<Descriptor>(kLoginScreen));
            } else {
                EXPECT_TRUE(shell_.takeHeard().empty()) << "the menu stays open";
            }
        }

        // The outcome listeners went with the logout.
        shell_.dispatch(VanillaEvent(EventConstants::LOGOUT_SUCCESS));
        // A listener left behind would close the menu and show the login screen again on this
        // second outcome.
        EXPECT_TRUE(shell_.takeHeard().empty());
        EXPECT_FALSE(menu().isLoaderShowing());
        shell_.settle();
    }
    const std::pair<std::string, std::string> logout{"/APP/SIDEMENU", "LOGOUT"};
    // The parentheses build a vector with as many copies of the entry as there are cases: one
    // logout logged per tap, whatever the outcome.
    EXPECT_EQ(analytics.events(), std::vector(std::size(cases), logout));
}

TEST_F(SideMenuTest, ALocaleReloadRelabelsTheFixedRowsAndTheTipButNotTheChildren)
{
    start();
    reply(ChildList{anna_});
    // The pointer is kept to show later that the row is the same object and not a rebuilt one with
    // the same name.
    ChildCell* annaRow = menu().childRows()[0];
    ASSERT_EQ(tips().size(), 1u);
    // The escapes are the UTF-8 bytes of a curly apostrophe.
    EXPECT_EQ(tips()[0]->text(), "Observe your child\xE2\x80\x99s activity");

    loadLocale("pl");
    EXPECT_EQ(menu().childrenHeader()->label()->text(), "Moje dzieci");
    EXPECT_EQ(menu().kwiboHeader()->label()->text(), "Moje Kwibo");
    EXPECT_EQ(menu().settingsRow()->label()->text(), "Ustawienia");
    EXPECT_EQ(menu().aboutRow()->label()->text(), "O Kwibo");
    EXPECT_EQ(menu().logoutRow()->label()->text(), "Wyloguj si\xC4\x99");
    ASSERT_EQ(menu().childRows().size(), 1u);
    EXPECT_EQ(menu().childRows()[0], annaRow) << "the child rows stay as they are";
    EXPECT_EQ(annaRow->label()->text(), "Anna");

    // The tip that is up keeps its text; the next one is in the new language.
    ASSERT_EQ(tips().size(), 1u);
    EXPECT_EQ(tips()[0]->text(), "Observe your child\xE2\x80\x99s activity");
    // Asked for directly, a tip is added even though the first one is still up, which makes the
    // new language visible beside the old.
    menu().showTips();
    ASSERT_EQ(tips().size(), 2u);
    // A hex escape takes in every hex digit that follows it, so the character after the last byte
    // must not be one; here it is a space.
    EXPECT_EQ(tips()[1]->text(), "Obserwuj aktywno\xC5\x9B\xC4\x87 dziecka");
}

TEST_F(SideMenuTest, TheTipShowsOncePerInstallationAndNeverBeforeALocaleFile)
{
    // Built before any locale file: no tip exists yet.
    shell_.settle();
    ASSERT_TRUE(menu().isBuilt());
    EXPECT_FALSE(menu().hasTip());
    reply(ChildList{anna_});
    EXPECT_TRUE(tips().empty());
    // Had the flag been stored now, the parent would never see the tip, since there was no text to
    // show.
    EXPECT_FALSE(
        Utils::loadEncryptedBoolean(shell_.harness().runtime().store(), StoreKeyConstants::FIRST_RUN_SIDE_MENU))
        << "kept for a list that can show the tip";
    // Without a locale file a label shows its key in brackets.
    EXPECT_EQ(menu().childrenHeader()->label()->text(), "[MY_CHILDREN]");

    loadLocale("us");
    EXPECT_TRUE(menu().hasTip());
    EXPECT_EQ(menu().childrenHeader()->label()->text(), "My children");
    EXPECT_TRUE(tips().empty()) << "a relabel shows nothing";

    struct Step {
        const char* what;
        ChildList children;
        std::size_t tipsAfter;
    };
    // The counts are totals, not additions: the tip from the second step stays up, and later lists
    // add none. The empty list leaves the tip for the next one.
    const Step steps[] = {
        {"an empty list", {}, 0},
        {"the first list with a child", {anna_, ben_}, 1},
        {"a later list", {anna_, ben_, cleo_}, 1},
        {"after another parent logged in", {cleo_}, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        reply(step.children);
        EXPECT_EQ(tips().size(), step.tipsAfter);
    }
    EXPECT_TRUE(
        Utils::loadEncryptedBoolean(shell_.harness().runtime().store(), StoreKeyConstants::FIRST_RUN_SIDE_MENU));
    // Safe to index, as the last step ended with one tip on the menu.
    Tip* tip = tips()[0];
    EXPECT_EQ(tip->text(), "Observe your child\xE2\x80\x99s activity");
    EXPECT_FLOAT_EQ(tip->x(), static_cast<float>(Utils::scaleWidth(106)));
    EXPECT_FLOAT_EQ(tip->y(), static_cast<float>(Utils::scaleHeight(66)));
}

TEST_F(SideMenuTest, AFailedChildrenRequestShowsItsTextAndStatusTwoReturnsToLogin)
{
    start();
    struct Case {
        const char* what;
        // Its text is the one expected in the alert, even in the case where a second failure
        // follows.
        std::shared_ptr<WebServiceResultVO> first;
        // A second failure while the first alert is up, or null.
        std::shared_ptr<WebServiceResultVO> second;
        const char* alertText;
        bool toLogin;
    };
    const Case cases[] = {
        {"a failed transfer", failure(0, "Processing failed"), nullptr, "Processing failed", false},
        {"another refusal", failure(1, "Not now"), nullptr, "Not now", false},
        {"no text of its own", failure(1, std::nullopt), nullptr,
         "Processing your information failed. Please try again later.", false},
        {"the session ended", failure(2, "Session expired"), nullptr, "Session expired", true},
        {"the session ended while another alert is up", failure(0, "Processing failed"), failure(2, "Session expired"),
         "Processing failed", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reply(ChildList{anna_, ben_});
        // A copy of the row pointers: equal pointers afterwards mean that the failure rebuilt
        // nothing.
        const std::vector<ChildCell*> rows = menu().childRows();
        shell_.takeHeard();

        fail(EventConstants::REQUEST_CHILDREN_FAILED, c.first);
        if (c.second) {
            // Half a second puts the first alert on screen before the second failure arrives.
            shell_.settle(0.5);
            fail(EventConstants::REQUEST_CHILDREN_FAILED, c.second);
        }
        shell_.settle(0.5);
        ASSERT_NE(alert(), nullptr);
        EXPECT_EQ(alert()->text(), c.alertText);
        EXPECT_EQ(menu().childRows(), rows) << "the rows stay as they were";
        // Even with an ended session nothing is requested while the alert is up.
        EXPECT_TRUE(shell_.takeHeard().empty());

        // Counted from the first failure this reaches 3 s, or 3.5 s in the case with two, and by
        // then no alert may be left.
        shell_.settle(2.5);
        EXPECT_EQ(alert(), nullptr);
        if (c.toLogin) {
            EXPECT_EQ(closedAndShown(), std::optional<Descriptor>(kLoginScreen));
        } else {
            EXPECT_TRUE(shell_.takeHeard().empty());
        }
        // The counter is not reset between the cases, so 0 covers the earlier ones too.
        EXPECT_EQ(shell_.webService().calls, 0) << "no new request";
        // Lets a change to the login screen finish before the next case begins.
        shell_.settle();
    }
}

} // namespace
} // namespace kwibo
