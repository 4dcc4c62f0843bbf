/*
 * Runs the categories screen inside the whole app shell on prepared server replies, and checks
 * what it stacks, when it fills and where a tap leads. The fixture's helpers put a reply in the
 * cache, pick a child and open the screen, and turn the built content into a few strings that
 * compare at a glance. Where a reply must come late or fail, a test holds it or sets it on the
 * fake web API, then pumps until the model, an event or an alert shows the effect. Events heard
 * are taken once before an action, so that the next take holds what that action caused.
 */
#include "app/view/categories/CategoriesView.h"

#include "app/model/constants/StoreKeyConstants.h"
#include "app/view/DataScreenTest.h"
#include "app/view/categories/CategoryComplexCell.h"
#include "app/view/categories/CategoryHeader.h"
#include "app/view/categories/CategorySimpleCell.h"
#include "app/view/components/Alert.h"
#include "app/view/results/ResultsView.h"
#include "app/view/utils/Utils.h"
#include "platform/display/Button.h"
#include "platform/display/EventType.h"
#include "platform/display/TextField.h"
#include "platform/events/Event.h"
#include "platform/runtime/Runtime.h"
#include "platform/scrolling/ScrollContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kwibo {
namespace {

using testing::ReplyCategory;

// Sam's week: both quizzes and both counts.
const std::vector<ReplyCategory> kSamsWeek = {
    {3, "Alone", 97, 0, 12}, {2, "Together", 1, 2, 3}, {4, "Practice", 5, 6, 7}, {5, "Videos", 8, 0, 9}};

class CategoriesTest : public testing::DataScreenTest {
protected:
    // Sam's categories in the cache, his meter, then his categories.
    CategoriesView* openSamsCategories(const std::vector<ReplyCategory>& week = kSamsWeek)
    {
        // The reply has to be in the cache before the screen opens. The screen is then filled
        // without a request to the details path, and the helper needs no pumping.
        cacheReply("5-42-7", categoriesReply(kSam, week));
        pickChild(kSam);
        openCategories();
        // Callers assert that the result is not null before they use it, so a screen of another
        // kind ends the test at that line.
        return current<CategoriesView>();
    }

    // What the scroll container stacks, top down: "title", a quiz id, or
    // "row" with the ids of its halves and their x.
    static std::vector<std::string> stacked(const CategoriesView& view)
    {
        // The container is null while the loader or a failure shows, so this may be called on a
        // filled screen only.
        std::vector<std::string> out;
        auto& content = *view.container();
        for (int i = 0; i < content.numChildren(); ++i) {
            auto* child = content.childAt(i);
            // The order of the checks matters. The title is known by identity, a quiz block by its
            // type, and the plain container comes last: a quiz block has children of its own and
            // would otherwise read as a row.
            if (child == view.title()) {
                out.push_back("title");
            } else if (auto* quiz = dynamic_cast<CategoryComplexCell*>(child)) {
                out.push_back(std::to_string(quiz->id()));
            } else if (auto* row = dynamic_cast<platform::DisplayObjectContainer*>(child)) {
                std::string text = "row";
                for (int h = 0; h < row->numChildren(); ++h) {
                    // The cast is unchecked and relies on a row holding nothing but halves. A
                    // divider or label added to the row as a child of its own would break this
                    // helper.
                    auto* half = static_cast<CategorySimpleCell*>(row->childAt(h));
                    // Whole points are enough, as the halves start at 0 or 160. A row with both
                    // counts reads "row 4@0 5@160", and one with the count of 5 alone "row 5@160".
                    text += " " + std::to_string(half->id()) + "@" + std::to_string(static_cast<int>(half->x()));
                }
                out.push_back(text);
            }
        }
        // A child that matches none of the three checks is left out, so an equal list does not
        // prove that nothing else is in the container.
        return out;
    }
};

TEST_F(CategoriesTest, ACachedReplyFillsTheScreenBeforeItsSlideInStarts)
{
    // The screen is opened through changeScreen() here, not through the helper, to get a moment
    // between its creation and settle() in which to listen for signalShow.
    cacheReply("5-42-7", categoriesReply(kSam, kSamsWeek));
    pickChild(kSam);
    // Drops what was heard up to here, so the comparison below sees the screen change and the
    // request alone.
    takeHeard();
    shell().changeScreen(std::make_shared<ScreenVO>(
        ScreenVO{.id = ScreenConstants::SCREEN_CATEGORIES, .data = children().getActiveChild()}));
    auto* view = current<CategoriesView>();
    ASSERT_NE(view, nullptr);
    bool filledAtShow = false;
    // The state is noted inside the signal. After settle() the screen would be filled in either
    // case, and the check would say nothing about the order. The flag starts false, so a signal
    // that never comes fails the test too.
    view->signalShow.addOnce([&] { filledAtShow = view->container() != nullptr && !view->isLoaderShowing(); });
    shell().settle();
    EXPECT_TRUE(filledAtShow);
    // The request event is heard although the reply is cached; that the details path got no
    // request shows that the cache answered it.
    EXPECT_EQ(takeHeard(), (std::vector<std::string>{"CHANGE_SCREEN CATEGORIES", "REQUEST_CATEGORIES"}));
    EXPECT_EQ(requestsTo("/ordavel/children/7/details"), 0u);

    // Below the bar, the whole screen wide, 20 design points short of the
    // bottom; its content scrolls 100 points past the stage's height.
    EXPECT_FLOAT_EQ(view->y(), 50.0f);
    auto* container = view->container();
    EXPECT_FLOAT_EQ(container->width(), 320.0f);
    EXPECT_FLOAT_EQ(container->height(), 480.0f - 50.0f - 20.0f);
    container->validate();
    EXPECT_FLOAT_EQ(container->contentHeight(), 580.0f);
    EXPECT_EQ(view->title()->text(), "The past 7 days...");
    EXPECT_FLOAT_EQ(view->title()->height(), 40.0f);
    EXPECT_EQ(view->title()->color(), 0x6E6E6Eu);

    EXPECT_EQ(stacked(*view), (std::vector<std::string>{"title", "3", "2", "row 4@0 5@160"}));
    auto* alone = view->quizCell(3);
    // The title takes the first 40 points and the first quiz starts right below it. A quiz block
    // is 140 points high, so the second starts at 40 + 140 = 180.
    EXPECT_FLOAT_EQ(alone->y(), 40.0f);
    EXPECT_FLOAT_EQ(view->quizCell(2)->y(), 40.0f + 140.0f);
    EXPECT_EQ(alone->header()->title()->text(), "Alone");
    std::vector<std::string> values;
    for (auto* value : alone->values()) {
        values.push_back(value->text());
    }
    // The model's percentage, unchanged: exact for a full score.
    EXPECT_EQ(values, (std::vector<std::string>{"97", "100%", "12"}));
    // The reply's numbers for 2 are 1, 2 and 3: one right out of 1 + 2 = 3 questions gives 33%.
    // For 3 they are 97 and 0, so 97 out of 97 gives 100%.
    EXPECT_EQ(view->quizCell(2)->values()[1]->text(), "33%");
    EXPECT_EQ(view->countCell(4)->subTitle()->text(), "Questions");
    // A count adds the first two numbers of the reply: 5 + 6 = 11. The third one, 7, has no place
    // in a half.
    EXPECT_EQ(view->countCell(4)->result()->text(), "11");
    EXPECT_EQ(view->countCell(5)->subTitle()->text(), "Viewed");
    EXPECT_EQ(view->countCell(5)->result()->text(), "8");
    EXPECT_FALSE(view->countCell(4)->touchable());
}

TEST_F(CategoriesTest, OnlyTheFourKnownCategoriesGetBlocksInTheirOwnPlaces)
{
    // The places are fixed by id: 3, then 2, then one row with 4 on the left and 5 on the right. A
    // missing quiz closes the gap, while a missing half leaves its side empty.
    const struct {
        const char* name;
        std::vector<ReplyCategory> week;
        std::vector<std::string> stacked;
    } cases[] = {
        {"the reply's order changes nothing",
         {{5, "Videos", 1, 0, 0}, {2, "Together", 1, 0, 0}, {4, "Practice", 1, 0, 0}, {3, "Alone", 1, 0, 0}},
         {"title", "3", "2", "row 4@0 5@160"}},
        {"without quizzes alone the other quiz follows the title",
         {{2, "Together", 1, 0, 0}, {4, "Practice", 1, 0, 0}},
         {"title", "2", "row 4@0"}},
        {"a count of 5 alone keeps the right half", {{5, "Videos", 1, 0, 0}}, {"title", "row 5@160"}},
        {"unknown ids are not shown", {{1, "Chess", 1, 0, 0}, {6, "Music", 1, 0, 0}, {7, "Art", 1, 0, 0}}, {"title"}},
        {"an empty week shows the title alone", {}, {"title"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one cache key, so the reply of the case before is removed first.
        shell().context().fileCache().removeFromCache("5-42-7");
        auto* view = openSamsCategories(c.week);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(stacked(*view), c.stacked);
        EXPECT_FALSE(view->isLoaderShowing());
    }

    // An id twice: the first is shown, and the first is what a tap selects.
    shell().context().fileCache().removeFromCache("5-42-7");
    auto* view = openSamsCategories({{3, "First", 1, 0, 0}, {3, "Second", 2, 0, 0}});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(stacked(*view), (std::vector<std::string>{"title", "3"}));
    EXPECT_EQ(view->quizCell(3)->header()->title()->text(), "First");
    tapRightOf(*view->quizCell(3));
    ASSERT_NE(children().selectedCategory(), nullptr);
    // Both entries have the id 3, so the title is what tells them apart.
    EXPECT_EQ(children().selectedCategory()->title, "First");
}

TEST_F(CategoriesTest, ATapOnAQuizBlockOpensItsResultsAndTheCountsTakeNoTaps)
{
    auto* view = openSamsCategories();
    ASSERT_NE(view, nullptr);
    auto sam = children().getChildByID(kSam);
    takeHeard();

    // The count is tapped first, while nothing is selected yet, so a tap that got through would
    // show in selectedCategory() as well as in the events.
    tapRightOf(*view->countCell(5));
    EXPECT_TRUE(takeHeard().empty());
    EXPECT_EQ(children().selectedCategory(), nullptr);

    tapRightOf(*view->quizCell(2));
    // Identity, not equal values: the selection is the very entry in Sam's own list.
    EXPECT_EQ(children().selectedCategory(), sam->getCategorieByID(2));
    shell().settle();
    EXPECT_EQ(takeHeard(), (std::vector<std::string>{"CHANGE_SCREEN RESULTS", "REQUEST_RESULTS"}));
    const auto& shown = nav().currentScreenVO();
    EXPECT_EQ(shown->id, ScreenConstants::SCREEN_RESULTS);
    EXPECT_EQ(std::get<std::shared_ptr<ChildVO>>(shown->data), sam);
    EXPECT_TRUE(shown->backEnabled && shown->navEnabled && !shown->firstInStack && shown->sideMenuEnabled &&
                shown->rewardEnabled && shown->tipsEnabled);
}

TEST_F(CategoriesTest, ATapTakesTheCategoryFromTheChildListAsItIsNow)
{
    auto* view = openSamsCategories();
    ASSERT_NE(view, nullptr);
    takeHeard();

    // The children list came anew: Sam's new entry has no categories, so
    // the tapped one is gone and the tap does nothing (no results screen
    // for no category, which would never finish showing).
    setChildren();
    // The cell is still on the screen although the child entry behind it was replaced. The tap
    // looks its id up in the current list and does not use a category kept from the time of the
    // fill.
    tapRightOf(*view->quizCell(3));
    EXPECT_TRUE(takeHeard().empty());
    EXPECT_EQ(children().selectedCategory(), nullptr);
    // Gives a screen change started by mistake the time to finish, so that the two checks below
    // would notice it.
    shell().settle();
    EXPECT_EQ(currentID(), ScreenConstants::SCREEN_CATEGORIES);
    EXPECT_TRUE(nav().isIdle());

    // Once the new entry has its categories again, a tap takes its own.
    auto fresh = children().getChildByID(kSam);
    // The numbers differ from those still drawn in the cell (1, 1, 1 against 97, 0, 12). The tap
    // goes by the id, so it finds this entry all the same.
    fresh->categories = CategoryList{std::make_shared<CategoryVO>(CategoryVO{3, "Alone", 1, 1, 1, std::nullopt})};
    tapRightOf(*view->quizCell(3));
    EXPECT_EQ(children().selectedCategory(), fresh->getCategorieByID(3));
    shell().settle();
    EXPECT_EQ(currentID(), ScreenConstants::SCREEN_RESULTS);
}

TEST_F(CategoriesTest, ALateReplyForAChildNoLongerShownNeverFillsTheScreenNowShown)
{
    // Both replies are held before a screen opens, which leaves the order of arrival to the test:
    // Sam's comes first, when his screen is no longer the current one.
    auto& samsReply = holdReply("/ordavel/children/7/details", categoriesReply(kSam, kSamsWeek));
    auto& lottesReply = holdReply("/ordavel/children/8/details", categoriesReply(kLotte, {{3, "Alone", 1, 0, 4}}));
    pickChild(kSam);
    openCategories();
    // Sam's reply has not come when the parent picks Lotte.
    pickChild(kLotte);
    openCategories();
    auto* view = current<CategoriesView>();
    ASSERT_NE(view, nullptr);
    // Asserted, since on a screen that is already filled the releases below would prove nothing.
    ASSERT_TRUE(view->isLoaderShowing());

    samsReply.release();
    auto sam = children().getChildByID(kSam);
    // Waits on the model, because the screen must not change here: Sam's categories are the sign
    // that his reply has been handled.
    ASSERT_TRUE(pumpUntil([&] { return sam->categories.has_value(); }));
    shell().settle();
    EXPECT_EQ(sam->categories->size(), 4u) << "Sam's reply is stored under Sam";
    EXPECT_TRUE(view->isLoaderShowing()) << "and does not fill Lotte's screen";
    EXPECT_EQ(view->container(), nullptr);

    lottesReply.release();
    auto lotte = children().getChildByID(kLotte);
    ASSERT_TRUE(pumpUntil([&] { return lotte->categories.has_value(); }));
    EXPECT_FALSE(view->isLoaderShowing());
    EXPECT_EQ(view->child(), lotte);
    EXPECT_EQ(stacked(*view), (std::vector<std::string>{"title", "3"}));
    // The 4 is Lotte's third number; with Sam's reply it would be 12, so this also shows whose
    // data filled the screen.
    EXPECT_EQ(view->quizCell(3)->values()[2]->text(), "4");
}

TEST_F(CategoriesTest, ALateFailureForAChildNoLongerShownNeverReachesTheScreenNowShown)
{
    auto& samsReply = holdReply("/ordavel/children/7/details", R"({"statusCode":1,"statusMessage":"Busy"})");
    auto& lottesReply = holdReply("/ordavel/children/8/details", categoriesReply(kLotte, {{3, "Alone", 1, 0, 4}}));
    int failures = 0;
    // The screen must give no sign of Sam's failure, so the event on the context is what the pump
    // can wait for.
    shell().context().addEventListener(EventConstants::REQUEST_CATEGORIES_FAILED,
                                       [&](platform::Event&) { ++failures; });
    pickChild(kSam);
    openCategories();
    pickChild(kLotte);
    openCategories();
    auto* view = current<CategoriesView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isLoaderShowing());

    samsReply.release();
    ASSERT_TRUE(pumpUntil([&] { return failures == 1; }));
    EXPECT_FALSE(view->isAlertShowing()) << "Sam's failure is not shown on Lotte's screen";
    EXPECT_TRUE(view->isLoaderShowing());

    lottesReply.release();
    auto lotte = children().getChildByID(kLotte);
    ASSERT_TRUE(pumpUntil([&] { return lotte->categories.has_value(); }));
    EXPECT_FALSE(view->isLoaderShowing());
    EXPECT_EQ(stacked(*view), (std::vector<std::string>{"title", "3"}));
    // Longer than the 2 s an alert stays open, so an alert that came late would have closed and
    // led away by now.
    shell().settle(2.5);
    EXPECT_EQ(currentID(), ScreenConstants::SCREEN_CATEGORIES);
}

TEST_F(CategoriesTest, AFailureShowsItsMessageAndAnEndedSessionGoesBackToLogin)
{
    const struct {
        const char* name;
        int httpStatus;
        const char* body;
        const char* message;
        const char* screenAfter;
    } cases[] = {
        {"the server refuses", 200, R"({"statusCode":1,"statusMessage":"Busy"})", "Busy",
         ScreenConstants::SCREEN_CATEGORIES},
        {"a broken reply", 500, "<html>", "The connection failed", ScreenConstants::SCREEN_CATEGORIES},
        // A refusal without a text of its own reads as a failed transfer.
        {"the server refuses without a text", 200, R"({"statusCode":1})", "The connection failed",
         ScreenConstants::SCREEN_CATEGORIES},
        {"the server refuses with an empty text", 200, R"({"statusCode":1,"statusMessage":""})",
         "The connection failed", ScreenConstants::SCREEN_CATEGORIES},
        // Last: the login screen loads the market's own texts.
        {"the session ended", 403, R"({"statusCode":2,"statusMessage":"Please log in again"})", "Please log in again",
         ScreenConstants::SCREEN_LOGIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing is cached for Sam in this test, so opening the screen reaches the fake server
        // and gets this reply.
        api_.set("/ordavel/children/7/details", loopback::FakeWebApi::json(c.body, c.httpStatus));
        pickChild(kSam);
        openCategories();
        auto* view = current<CategoriesView>();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return view->isAlertShowing(); }));
        EXPECT_FALSE(view->isLoaderShowing());
        EXPECT_EQ(harness().findFirst<Alert>()->text(), c.message);
        EXPECT_EQ(view->container(), nullptr) << "the empty screen under the bar";
        // The alert closes after 2 s.
        shell().settle(2.5);
        // The settle before runs out the alert's 2 s with half a second to spare. This one lets a
        // screen change started by the closing finish, as the way to login needs.
        shell().settle();
        EXPECT_EQ(currentID(), c.screenAfter);
        // The std::string makes this a comparison of characters; two plain pointers would be
        // compared by address.
        if (std::string(c.screenAfter) == ScreenConstants::SCREEN_LOGIN) {
            const auto& login = nav().currentScreenVO();
            EXPECT_EQ(std::get<std::string>(login->data), "LOGIN");
            EXPECT_TRUE(!login->backEnabled && !login->navEnabled && login->firstInStack && !login->sideMenuEnabled &&
                        !login->rewardEnabled && !login->tipsEnabled);
        }
    }
}

TEST_F(CategoriesTest, TheTipShowsOnTheFirstSuccessOnThisDeviceOnly)
{
    auto* first = openSamsCategories();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->tipsShowing());
    // The first fill both shows the tip and stores this flag, and the second opening finds the
    // flag set. The store belongs to the runtime, so it outlasts the view.
    EXPECT_TRUE(Utils::loadEncryptedBoolean(harness().runtime().store(), StoreKeyConstants::FIRST_RUN_CATEGORIES));

    auto* again = openSamsCategories();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->tipsShowing());
    // The bar's tips button shows it on demand.
    nav().tipsButton()->dispatchEvent(platform::Event(platform::EventType::Triggered));
    EXPECT_TRUE(again->tipsShowing());
}

TEST_F(CategoriesTest, BackFromResultsShowsTheSameContentFadingInFromTheLeft)
{
    auto* view = openSamsCategories();
    ASSERT_NE(view, nullptr);
    // Kept to compare at the end: the same pointer means the content was kept and not built again.
    auto* container = view->container();
    tapRightOf(*view->quizCell(3));
    shell().settle();
    ASSERT_EQ(currentID(), ScreenConstants::SCREEN_RESULTS);
    // The view lives on under the results, merely faded out, which is why the pointer taken before
    // the tap is still good after the way back.
    EXPECT_FLOAT_EQ(view->alpha(), 0.0f);
    takeHeard();

    nav().signalBack.dispatch();
    // A quarter of a second lands in the middle of the transition, where position and alpha lie
    // between their end values.
    harness().advance(0.25);
    EXPECT_EQ(current<CategoriesView>(), view);
    EXPECT_LT(view->x(), 0.0f);
    EXPECT_GT(view->alpha(), 0.0f);
    EXPECT_LT(view->alpha(), 1.0f);
    shell().settle();
    EXPECT_FLOAT_EQ(view->x(), 0.0f);
    EXPECT_FLOAT_EQ(view->alpha(), 1.0f);
    EXPECT_EQ(view->container(), container);
    EXPECT_TRUE(takeHeard().empty()) << "no new request";
}

TEST_F(CategoriesTest, AnotherFillReplacesTheFirst)
{
    auto* view = openSamsCategories();
    ASSERT_NE(view, nullptr);
    auto lotte = children().getChildByID(kLotte);
    lotte->categories = CategoryList{std::make_shared<CategoryVO>(CategoryVO{2, "Together", 1, 1, 1, std::nullopt})};
    view->updateCategories(lotte);
    int containers = 0;
    for (int i = 0; i < view->numChildren(); ++i) {
        // The comparison adds 0 or 1, so this counts the scroll containers among the view's
        // children. A result of 2 would mean that the old content still lies under the new.
        containers += dynamic_cast<platform::ScrollContainer*>(view->childAt(i)) != nullptr;
    }
    EXPECT_EQ(containers, 1);
    EXPECT_EQ(stacked(*view), (std::vector<std::string>{"title", "2"}));
    EXPECT_EQ(view->quizCell(3), nullptr);
    // The content stays under the tip.
    EXPECT_EQ(view->childIndex(view->container()), 0);
}

} // namespace
} // namespace kwibo
