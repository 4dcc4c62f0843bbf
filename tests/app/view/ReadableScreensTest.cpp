// Every text of data on the screens a parent reads (numbers, names,
// titles) can be read: at rest and along the scrolled content to its end,
// nothing opaque that the parent did not open lies over it, and no edge
// cuts it. At the smallest phone, a tall phone and the tablet whose stage
// is shorter than the design.
#include "app/controller/RequestCategoriesCommand.h"
#include "app/controller/RequestChildrenCommand.h"
#include "app/controller/RequestResultsCommand.h"
#include "app/model/constants/Constants.h"
#include "app/model/constants/EventConstants.h"
#include "app/model/constants/ScreenConstants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/theme/KWLabel.h"
#include "app/view/categories/CategoriesView.h"
#include "app/view/components/Alert.h"
#include "app/view/components/Dialog.h"
#include "app/view/components/DialogRating.h"
#include "app/view/components/Loader.h"
#include "app/view/components/Tip.h"
#include "app/view/coupon/CouponWorld.h"
#include "app/view/meter/MeterView.h"
#include "app/view/navigator/NavigatorShell.h"
#include "app/view/results/ResultsView.h"
#include "app/view/settings/SettingsView.h"
#include "app/view/sidemenu/SideMenuShell.h"
#include "app/view/utils/Utils.h"
#include "platform/input/PickerList.h"
#include "platform/runtime/Runtime.h"
#include "platform/scrolling/List.h"
#include "platform/scrolling/ScrollContainer.h"
#include "support/OcclusionProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kwibo {
namespace {

using testing::NavigatorShell;
using testing::OcclusionProbe;

// The stage size a test runs at. It is passed as width and height to the shell or world that the
// test builds, so one test body serves every size in the list at the end.
struct Size {
    int width;
    int height;
};
// Gives each case a readable suffix, so Size{320, 480} ends in 320x480 rather than in an index.
// gtest accepts only letters, digits and underscores here and wants each name once, so two equal
// sizes in the list would clash.
std::string sizeName(const ::testing::TestParamInfo<Size>& info)
{
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// What the parent opened and reads on purpose.
bool isOverlay(const platform::DisplayObject& object)
{
    // A pointer dynamic_cast yields null for another type, so this is a plain test of kind, and
    // classes derived from these five count too. A new kind of popup has to be added here, or the
    // probe will treat it as something that hides text.
    return dynamic_cast<const Tip*>(&object) != nullptr || dynamic_cast<const Alert*>(&object) != nullptr ||
           dynamic_cast<const Dialog*>(&object) != nullptr || dynamic_cast<const DialogRating*>(&object) != nullptr ||
           dynamic_cast<const Loader*>(&object) != nullptr;
}

// Starts every fault on its own indented line below gtest's message. An empty list gives an empty
// string.
std::string lines(const std::vector<std::string>& faults)
{
    std::string out;
    for (const auto& f : faults) {
        out += "\n  " + f;
    }
    return out;
}

// Plain numbers from which entry() builds either a category or a subject, so both tables can share
// one form.
struct Counts {
    int id;
    const char* title;
    int correct;
    int incorrect;
    int minutes;
};
// The entry with id 3 has to stay: annasShell() hangs the subjects on it and the results test
// selects it, both through getCategorieByID(3) without a null check.
const std::vector<Counts> kWeek = {{3, "Quizzes alone", 84, 21, 46},
                                   {2, "Quizzes together", 31, 17, 22},
                                   {4, "Practice games", 57, 19, 30},
                                   {5, "Videos", 6, 0, 18}};
// The subjects of category 3, and they add up to its row above: 28+19+14+9+7+7 = 84 correct,
// 4+6+2+5+3+1 = 21 incorrect and 14+9+8+6+5+4 = 46 minutes. Change one table and the other should
// follow.
const std::vector<Counts> kSubjects = {{11, "Arithmetic", 28, 4, 14}, {12, "Spelling", 19, 6, 9},
                                       {13, "Reading", 14, 2, 8},     {14, "Geography", 9, 5, 6},
                                       {15, "History", 7, 3, 5},      {16, "English", 7, 1, 4}};

// Works for any type that has these five fields, here CategoryVO and ResultVO. Each call makes a
// new object, so shells of different tests share none.
template <typename T> std::shared_ptr<T> entry(const Counts& c)
{
    auto made = std::make_shared<T>();
    made->id = c.id;
    made->title = c.title;
    made->correctCount = c.correct;
    made->incorrectCount = c.incorrect;
    made->playTime = c.minutes;
    return made;
}

// A tip as long as a server may send.
std::string longTip()
{
    std::string tip;
    // The sentence has 83 characters, so four copies give 332 and the fifth brings 415. The cut
    // below then leaves exactly 400, ending in the middle of a word. The result is the same on
    // every call, which lets a test compare the shown text with a fresh longTip().
    while (tip.size() < 400) {
        tip += "Anna played on three days this week; a short game every day keeps the habit going. ";
    }
    return tip.substr(0, 400);
}

class ReadableScreensTest : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override
    {
        // gtest makes a new fixture for every case, so the list is filled once and holds no
        // duplicates.
        for (const char* flag : {StoreKeyConstants::FIRST_RUN_METER, StoreKeyConstants::FIRST_RUN_CATEGORIES,
                                 StoreKeyConstants::FIRST_RUN_RESULTS_ALONE, StoreKeyConstants::FIRST_RUN_COUPON,
                                 StoreKeyConstants::FIRST_RUN_SIDE_MENU}) {
            _flags.push_back(flag);
        }
    }

    // Stores every first-run flag as true. Call it after the shell exists, since the runtime owns
    // the store, and before the first screen is opened, so that the screens find the flags already
    // set.
    void returningParent(platform::Runtime& runtime)
    {
        for (const char* flag : _flags) {
            Utils::saveEncryptedBoolean(runtime.store(), flag, true);
        }
    }

    // Anna's week answered from the models, as a cached reply would be.
    std::unique_ptr<NavigatorShell> annasShell(const std::string& tip = longTip())
    {
        auto shell = std::make_unique<NavigatorShell>(GetParam().width, GetParam().height);
        returningParent(shell->harness().runtime());
        auto& commands = shell->context().commandMap();
        // With these commands unmapped, the app's own handling of the three requests no longer
        // runs. The listeners below answer categories and results; the children request gets no
        // answer, because the list is put into the model directly.
        commands.unmapEvent<RequestChildrenCommand>(EventConstants::REQUEST_CHILDREN);
        commands.unmapEvent<RequestCategoriesCommand>(EventConstants::REQUEST_CATEGORIES);
        commands.unmapEvent<RequestResultsCommand>(EventConstants::REQUEST_RESULTS);
        // The listeners keep this plain pointer because the unique_ptr is moved out to the caller.
        // The move leaves the shell at the same address, and the listeners sit in the shell's own
        // context.
        auto* raw = shell.get();
        for (auto [request, success] :
             {std::pair{EventConstants::REQUEST_CATEGORIES, EventConstants::REQUEST_CATEGORIES_SUCCESS},
              std::pair{EventConstants::REQUEST_RESULTS, EventConstants::REQUEST_RESULTS_SUCCESS}}) {
            // The success event is dispatched from inside the request's listener and carries no
            // data, so the models must be complete before a screen asks. That is why changeScreen
            // comes last in this function. The event name is copied into the lambda because the
            // loop's pair is gone by the time a request arrives.
            shell->context().addEventListener(
                request, [raw, success = success](platform::Event&) { raw->dispatch(VanillaEvent(success)); });
        }
        auto anna = std::make_shared<ChildVO>();
        anna->id = 7;
        anna->firstname = "Anna";
        anna->daysPlayedThisWeek = 3;
        anna->tip = tip;
        CategoryList week;
        for (const auto& c : kWeek) {
            week.push_back(entry<CategoryVO>(c));
        }
        anna->categories = week;
        ResultList subjects;
        for (const auto& c : kSubjects) {
            subjects.push_back(entry<ResultVO>(c));
        }
        // Must follow the assignment of the categories, since the lookup searches the child's own
        // list.
        anna->getCategorieByID(3)->results = subjects;
        // The list goes in before the active id, so the id names a child that the model already
        // holds.
        shell->children().setChildren(ChildList{anna});
        shell->children().setActiveChildID(anna->id);
        shell->changeScreen(std::make_shared<ScreenVO>(
            ScreenVO{.id = ScreenConstants::SCREEN_METER, .data = anna, .backEnabled = false, .firstInStack = true}));
        // Gives the screen change time to finish, so that currentScreen() is the meter when the
        // caller asks for it.
        shell->harness().advance(1.5, 0.1);
        return shell;
    }

    // Opens a screen on top of the current one with the active child as its data, so annasShell()
    // must have set that child. The fields not named here keep the defaults of ScreenVO.
    static void open(NavigatorShell& shell, const char* id)
    {
        shell.changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = id, .data = shell.children().getActiveChild()}));
        shell.harness().advance(1.5, 0.1);
    }

    std::vector<const char*> _flags;
};

TEST_P(ReadableScreensTest, MeterWithALongTip)
{
    auto shell = annasShell();
    auto* view = dynamic_cast<MeterView*>(shell->navigator().currentScreen());
    ASSERT_NE(view, nullptr);
    // The meter has finished and the panel has risen.
    shell->harness().advance(8.0, 0.1);
    ASSERT_NE(view->text(), nullptr);
    EXPECT_EQ(view->text()->text(), longTip());
    // The panel keeps its place and height, the text inside it.
    ASSERT_NE(view->bottom(), nullptr);
    // Measured in stage coordinates, so the bottom edge can be compared with the stage height
    // directly.
    const auto panel = view->bottom()->getBounds(&shell->harness().stage());
    EXPECT_FLOAT_EQ(panel.height, static_cast<float>(Utils::scaleHeight(MeterView::kPanelHeight)));
    EXPECT_FLOAT_EQ(panel.bottom(), static_cast<float>(Constants::stageHeight()));
    OcclusionProbe probe(shell->harness().stage(), isOverlay);
    ASSERT_NE(view->tipScroller(), nullptr);
    // The scroller is what gets moved, the view is what gets searched for texts, so the parts of
    // the meter outside the panel are checked as well.
    const auto faults = probe.sweepFaults(shell->harness(), *view->tipScroller(), *view);
    EXPECT_TRUE(faults.empty()) << lines(faults);

    // Too long for the panel: down to the smallest size, and it scrolls. A
    // tip that fits keeps its size and stands still, from the top.
    EXPECT_EQ(view->text()->textFormat().size, Utils::scaleHeight(MeterView::kTipSmallestFontSize));
    EXPECT_GT(view->tipScroller()->maxVerticalScrollPosition(), 0.0f);
    // A copy, so the child in the model keeps its long tip while the view is given the short one.
    auto brief = std::make_shared<ChildVO>(*shell->children().getActiveChild());
    brief->tip = "Anna played on three days.";
    view->updateChild(brief);
    // One frame has to pass before the new font size and scroll range are read.
    shell->harness().step();
    EXPECT_EQ(view->text()->textFormat().size, Utils::scaleHeight(MeterView::kTipFontSize));
    EXPECT_EQ(view->tipScroller()->maxVerticalScrollPosition(), 0.0f);
    // The sweep above moved this same scroller, so a position left over from the long tip would
    // show up here.
    EXPECT_EQ(view->tipScroller()->verticalScrollPosition(), 0.0f);
    // gtest evaluates the streamed part only when the check fails, so the second probing costs
    // nothing in a passing run.
    EXPECT_TRUE(probe.faults(*view).empty()) << lines(probe.faults(*view));
}

// The panel is sized before it is first drawn: a tip of a few lines, as
// the server sends, keeps its size on a phone from the first show on.
TEST_P(ReadableScreensTest, MeterWithAnEverydayTipKeepsItsSizeFromTheFirstShow)
{
    // 103 characters against the 400 of longTip(). It is handed to annasShell(), so it is in the
    // child before the meter is first shown, unlike the short tip of the test above, which arrives
    // through updateChild().
    const std::string tip = "Anna played on five days this week. Ask her about the geography quiz: she got 38 of 40 "
                            "questions right!";
    auto shell = annasShell(tip);
    auto* view = dynamic_cast<MeterView*>(shell->navigator().currentScreen());
    ASSERT_NE(view, nullptr);
    shell->harness().advance(8.0, 0.1);
    ASSERT_NE(view->text(), nullptr);
    EXPECT_EQ(view->text()->text(), tip);
    // On a stage shorter than the design the extra height is negative and the text may shrink, so
    // the size is not checked there. That it fits without scrolling and can be read is still
    // required.
    if (Constants::extraScreenHeight() >= 0) {
        EXPECT_EQ(view->text()->textFormat().size, Utils::scaleHeight(MeterView::kTipFontSize));
    }
    ASSERT_NE(view->tipScroller(), nullptr);
    EXPECT_EQ(view->tipScroller()->maxVerticalScrollPosition(), 0.0f) << "it fits: nothing to scroll";
    OcclusionProbe probe(shell->harness().stage(), isOverlay);
    EXPECT_TRUE(probe.faults(*view).empty()) << lines(probe.faults(*view));
}

TEST_P(ReadableScreensTest, CategoriesAtRestAndScrolledToTheEnd)
{
    auto shell = annasShell();
    open(*shell, ScreenConstants::SCREEN_CATEGORIES);
    auto* view = dynamic_cast<CategoriesView*>(shell->navigator().currentScreen());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->container(), nullptr);
    OcclusionProbe probe(shell->harness().stage(), isOverlay);
    const auto faults = probe.sweepFaults(shell->harness(), *view->container(), *view);
    EXPECT_TRUE(faults.empty()) << lines(faults);
}

TEST_P(ReadableScreensTest, ResultsAtRestAndScrolledToTheEnd)
{
    auto shell = annasShell();
    open(*shell, ScreenConstants::SCREEN_CATEGORIES);
    // The screen's data carries only the child, so the chosen category has to be in the model
    // before the results screen opens. Category 3 is the one that was given subjects.
    shell->children().setSelectedCategory(shell->children().getActiveChild()->getCategorieByID(3));
    open(*shell, ScreenConstants::SCREEN_RESULTS);
    auto* view = dynamic_cast<ResultsView*>(shell->navigator().currentScreen());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->list(), nullptr);
    OcclusionProbe probe(shell->harness().stage(), isOverlay);
    const auto faults = probe.sweepFaults(shell->harness(), *view->list(), *view);
    EXPECT_TRUE(faults.empty()) << lines(faults);
}

TEST_P(ReadableScreensTest, CouponAtRestAndItsRewardListScrolledToTheEnd)
{
    testing::CouponWorld world(GetParam().width, GetParam().height);
    auto* view = world.open();
    ASSERT_NE(view, nullptr);
    OcclusionProbe probe(world.harness().stage(), isOverlay);
    // The screen is probed before the picker opens; afterwards its list would lie over the texts
    // below.
    EXPECT_TRUE(probe.faults(*view).empty()) << lines(probe.faults(*view));

    // The open picker is the parent's overlay: its own rows must read.
    world.tapCentre(view->list()->button());
    world.settle(0.5);
    // Stops the test if the tap missed, so that the rows of a closed picker are never swept.
    ASSERT_TRUE(view->list()->isOpen());
    auto& rewards = view->list()->list();
    // The list is both what scrolls and what is searched. The screen behind it is left out,
    // because the open picker may cover that.
    const auto faults = probe.sweepFaults(world.harness(), rewards, rewards);
    EXPECT_TRUE(faults.empty()) << lines(faults);
}

TEST_P(ReadableScreensTest, SideMenuAtRestAndScrolledToTheEnd)
{
    testing::SideMenuShell shell(GetParam().width, GetParam().height);
    returningParent(shell.harness().runtime());
    shell.settle();
    ChildList children;
    // Every pair must deduce to the same type, an int and a const char*, or the braced list does
    // not compile.
    for (auto [id, name] : {std::pair{7, "Anna"}, std::pair{8, "Benjamin"}, std::pair{9, "Cleo"}, std::pair{10, "Dirk"},
                            std::pair{11, "Esmeralda"}, std::pair{12, "Fien"}}) {
        auto child = std::make_shared<ChildVO>();
        child->id = id;
        child->firstname = name;
        children.push_back(child);
    }
    shell.children().setChildren(children);
    shell.children().setActiveChildID(8);
    shell.shell().changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_METER,
                                                                   .data = shell.children().getActiveChild(),
                                                                   .backEnabled = false,
                                                                   .firstInStack = true}));
    shell.settle();
    // The list was put into the model directly, so the event that normally reports it is sent by
    // hand.
    shell.dispatch(VanillaEvent(EventConstants::REQUEST_CHILDREN_SUCCESS));
    shell.placeOpen();
    // Switched on before the sweep, so the overlay is in place while the menu's texts are probed.
    shell.menu().enableReturnOverlay(true);
    shell.settle(1.5);
    ASSERT_NE(shell.menu().list(), nullptr);
    OcclusionProbe probe(shell.harness().stage(), isOverlay);
    const auto faults = probe.sweepFaults(shell.harness(), *shell.menu().list(), shell.menu());
    EXPECT_TRUE(faults.empty()) << lines(faults);
}

TEST_P(ReadableScreensTest, SettingsAtRestAndScrolledToTheEnd)
{
    NavigatorShell shell(GetParam().width, GetParam().height);
    // Puts a root screen on the stack first, so that the settings open above another screen and
    // not as the first one.
    shell.changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_ADD_CHILD,
                                                           .data = std::string(),
                                                           .backEnabled = false,
                                                           .firstInStack = true,
                                                           .rewardEnabled = false,
                                                           .tipsEnabled = false}));
    shell.settle();
    shell.changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_SETTINGS,
                                                           .data = std::string("Settings"),
                                                           .sideMenuEnabled = false,
                                                           .rewardEnabled = false,
                                                           .tipsEnabled = false}));
    shell.settle();
    auto* view = dynamic_cast<SettingsView*>(shell.navigator().currentScreen());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->scrollContainer(), nullptr);
    OcclusionProbe probe(shell.harness().stage(), isOverlay);
    const auto faults = probe.sweepFaults(shell.harness(), *view->scrollContainer(), *view);
    EXPECT_TRUE(faults.empty()) << lines(faults);
}

// Seven tests at three sizes make 21 cases, with names such as
// Phones/ReadableScreensTest.MeterWithALongTip/320x480. A size added here runs through all of
// them.
INSTANTIATE_TEST_SUITE_P(Phones, ReadableScreensTest,
                         ::testing::Values(Size{320, 480}, Size{1080, 1920}, Size{1536, 2048}), sizeName);

} // namespace
} // namespace kwibo
