/*
 * Checks the results screen for one quiz category, from the tap on a categories block to the rows,
 * colours, tip and alerts shown. Most of the data comes from replies cached or held back before
 * the screen opens; releasing a held reply late shows whether it lands in the right category and
 * leaves the visible screen alone. openResults() is the usual way in, and column(), tipOf() and
 * rgb() read what the screen then holds or draws. The last test skips the server and hands rows to
 * the view directly.
 */
#include "app/view/results/ResultsView.h"

#include "app/Loc.h"
#include "app/model/constants/ColorConstants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/view/DataScreenTest.h"
#include "app/view/categories/CategoriesView.h"
#include "app/view/categories/CategoryComplexCell.h"
#include "app/view/categories/CategoryHeader.h"
#include "app/view/components/Alert.h"
#include "app/view/components/Tip.h"
#include "app/view/results/ResultsItemRenderer.h"
#include "app/view/utils/Utils.h"
#include "platform/display/Button.h"
#include "platform/display/EventType.h"
#include "platform/display/TextField.h"
#include "platform/events/Event.h"
#include "platform/runtime/Runtime.h"
#include "platform/scrolling/List.h"
#include "platform/scrolling/ListCollection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kwibo {
namespace {

using testing::ReplyCategory;

const std::vector<ReplyCategory> kSamsWeek = {{3, "Alone", 10, 0, 12}, {2, "Together", 1, 2, 3}};
// Id, title, correct answers, wrong answers and minutes. The question count is the sum and the
// percentage is correct over count: Taal gives 1 + 2 = 3 and 1 / 3 = 33%. Aardrijkskunde has no
// answers at all, so it covers a count of zero, which must show 0% and not a failed division.
const std::vector<ReplyCategory> kSubjects = {
    {11, "Rekenen", 97, 0, 6}, {12, "Taal", 1, 2, 3}, {13, "Aardrijkskunde", 0, 0, 0}};

class ResultsTest : public testing::DataScreenTest {
protected:
    // Sam's categories screen from the cache, then a tap on a quiz block.
    ResultsView* openResults(int categoryID)
    {
        // Has to be in the cache before the categories screen opens, since the blocks to tap are
        // made from it.
        cacheReply("5-42-7", categoriesReply(kSam, kSamsWeek));
        pickChild(kSam);
        openCategories();
        auto* categories = current<CategoriesView>();
        if (categories == nullptr || categories->quizCell(categoryID) == nullptr) {
            // A fatal assertion can't be used in a function that returns a value, so the failure
            // is recorded and null goes back; callers assert on the result before they use it.
            ADD_FAILURE() << "no block for " << categoryID;
            return nullptr;
        }
        tapRightOf(*categories->quizCell(categoryID));
        shell().settle();
        return current<ResultsView>();
    }

    // Gives one field of every row in list order, so a single comparison covers the number of
    // rows, their order and their contents.
    static std::vector<std::string> column(const ResultsView& view, const std::string& key)
    {
        std::vector<std::string> out;
        out.reserve(static_cast<std::size_t>(view.collection()->length()));
        for (int i = 0; i < view.collection()->length(); ++i) {
            out.push_back(view.collection()->itemAt(i)->text(key));
        }
        return out;
    }

    // Looks at the direct children alone and returns the first tip, or null when there is none; a
    // tip nested deeper would not be found.
    static const Tip* tipOf(const ResultsView& view)
    {
        for (int i = 0; i < view.numChildren(); ++i) {
            if (const auto* tip = dynamic_cast<const Tip*>(view.childAt(i))) {
                return tip;
            }
        }
        return nullptr;
    }

    // Draws a fresh frame first, as the pixel would otherwise come from an earlier one. The mask
    // drops the top byte, so colours compare as plain 24-bit values, and coordinates are cut to
    // whole pixels.
    std::uint32_t rgb(float x, float y)
    {
        harness().renderNow();
        return harness().pixel(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFF;
    }
};

TEST_F(ResultsTest, RowsFollowTheReplyInTheCategorysAlternatingColours)
{
    const struct {
        int categoryID;
        std::uint32_t header, even, odd, strip;
        const char* colorType;
        const char* tipKey;
        const char* flag;
    } cases[] = {
        {3, 0x18C2CF, 0x70CBD2, 0x8DE0E6, 0x78BDC2, "COLOR_BLUE", "TIP_RESULTS_ALONE_1", "FIRST_RUN_RESULTS_ALONE"},
        {2, 0x03C198, 0x56CBB2, 0x74DBC5, 0x4FB8A2, "COLOR_GREEN", "TIP_RESULTS_WITH_OTHERS_1",
         "FIRST_RUN_RESULTS_WITH_OTHERS"},
    };
    // Both rounds run against the same store. The second still gets its tip because each category
    // has a first-run flag of its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.categoryID);
        // The key ends in the category id. It must be cached before openResults(), whose tap
        // already opens the screen that wants the reply.
        cacheReply("6-42-7-" + std::to_string(c.categoryID), resultsReply(kSam, kSubjects));
        auto* view = openResults(c.categoryID);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->category(), children().getChildByID(kSam)->getCategorieByID(c.categoryID));
        EXPECT_FALSE(view->isLoaderShowing());
        EXPECT_EQ(view->title()->text(), "The past 7 days...");
        EXPECT_EQ(view->header()->title()->text(), c.categoryID == 3 ? "Alone" : "Together");
        EXPECT_EQ(view->header()->heads()[2]->text(), "Minutes");

        EXPECT_EQ(column(*view, "index"), (std::vector<std::string>{"0", "1", "2"}));
        EXPECT_EQ(column(*view, "title"), (std::vector<std::string>{"Rekenen", "Taal", "Aardrijkskunde"}));
        EXPECT_EQ(column(*view, "questionsCount"), (std::vector<std::string>{"97", "3", "0"}));
        EXPECT_EQ(column(*view, "correctPercentage"), (std::vector<std::string>{"100%", "33%", "0%"}));
        EXPECT_EQ(column(*view, "playTime"), (std::vector<std::string>{"6", "3", "0"}));
        EXPECT_EQ(column(*view, "colorType"), std::vector<std::string>(3, c.colorType));

        // The list below the header's last line, 100 points a row; its
        // content scrolls 200 points past the rows.
        auto* list = view->list();
        // The parts add up to 110, so with the bar of 50 the rows start at 160 on the stage. The
        // content height is 3 * 100 + 200 = 500.
        EXPECT_FLOAT_EQ(list->y(), 40.0f + 42.0f + 26.0f + 2.0f);
        EXPECT_FLOAT_EQ(list->height(), 480.0f - 50.0f - 20.0f);
        EXPECT_FLOAT_EQ(list->explicitContentHeight(), 500.0f);
        const float top = 50.0f + list->y();
        const struct {
            float y;
            std::uint32_t color;
        } pixels[] = {
            {50.0f + 60.0f, c.header}, {top + 10.0f, c.strip}, {top + 30.0f, c.even},  {top + 99.0f, 0x173032},
            {top + 110.0f, c.strip},   {top + 130.0f, c.odd},  {top + 230.0f, c.even},
        };
        for (const auto& p : pixels) {
            EXPECT_EQ(rgb(2.0f, p.y), p.color) << p.y;
        }

        EXPECT_TRUE(view->tipsShowing());
        const auto* tip = tipOf(*view);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->text(), Loc(c.tipKey));
        // Showing the tip also stores the flag, which is what keeps it away on a later visit.
        EXPECT_TRUE(Utils::loadEncryptedBoolean(harness().runtime().store(), c.flag));
    }
}

TEST_F(ResultsTest, NoResultsShowTheHeaderAloneAndStillTheTipOnTheFirstSuccess)
{
    cacheReply("6-42-7-3", resultsReply(kSam, {}));
    auto* view = openResults(3);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->collection()->length(), 0);
    EXPECT_TRUE(view->list()->activeRenderers().empty());
    EXPECT_FALSE(view->isLoaderShowing());
    EXPECT_TRUE(view->tipsShowing());
    // Lies 30 points into where the first row would be, the same spot that shows the even row
    // colour when there are results.
    const float top = 50.0f + view->list()->y();
    EXPECT_EQ(rgb(2.0f, top + 30.0f), ColorConstants::COLOR_GRAY) << "the navigation view's background";

    // The flag is per kind: the other quiz has its own first time.
    back();
    cacheReply("6-42-7-2", resultsReply(kSam, {}));
    // This pointer is used again after the second back(), so the test relies on the categories
    // view staying the same while a results screen is on top of it.
    auto* categories = current<CategoriesView>();
    ASSERT_NE(categories, nullptr);
    tapRightOf(*categories->quizCell(2));
    shell().settle();
    ASSERT_NE(current<ResultsView>(), nullptr);
    EXPECT_TRUE(current<ResultsView>()->tipsShowing());

    // And the first kind, a second time, shows none.
    back();
    tapRightOf(*categories->quizCell(3));
    shell().settle();
    ASSERT_NE(current<ResultsView>(), nullptr);
    EXPECT_FALSE(current<ResultsView>()->tipsShowing());
}

TEST_F(ResultsTest, ALateReplyForAnotherCategoryNeverFillsTheScreenNowShown)
{
    // Both replies are held before any screen opens, so each request stays unanswered until its
    // release() and the test decides the order.
    auto& aloneReply = holdReply("/ordavel/children/7/gamecategory/3/details", resultsReply(kSam, kSubjects));
    auto& togetherReply =
        holdReply("/ordavel/children/7/gamecategory/2/details", resultsReply(kSam, {{21, "Duel", 4, 4, 8}}));
    ASSERT_NE(openResults(3), nullptr);
    // Back before the reply came, and the other quiz tapped.
    back();
    auto* categories = current<CategoriesView>();
    ASSERT_NE(categories, nullptr);
    tapRightOf(*categories->quizCell(2));
    shell().settle();
    auto* view = current<ResultsView>();
    ASSERT_NE(view, nullptr);
    // The second screen must still be waiting here; were it already filled, the checks after the
    // first release would prove nothing.
    ASSERT_TRUE(view->isLoaderShowing());

    auto sam = children().getChildByID(kSam);
    auto alone = sam->getCategorieByID(3);
    auto together = sam->getCategorieByID(2);
    aloneReply.release();
    ASSERT_TRUE(pumpUntil([&] { return alone->results.has_value(); }));
    // Gives the visible screen time to react wrongly to the stored results, so that the checks for
    // no change mean something.
    shell().settle();
    EXPECT_EQ(alone->results->size(), 3u) << "stored in the category it was asked for";
    EXPECT_FALSE(together->results.has_value());
    EXPECT_TRUE(view->isLoaderShowing()) << "and not shown on the other quiz's screen";
    // The late reply carried three rows, so any of them leaking into this screen would make the
    // length differ from 0.
    EXPECT_EQ(view->collection()->length(), 0);

    togetherReply.release();
    ASSERT_TRUE(pumpUntil([&] { return together->results.has_value(); }));
    EXPECT_FALSE(view->isLoaderShowing());
    EXPECT_EQ(column(*view, "title"), std::vector<std::string>{"Duel"});
}

TEST_F(ResultsTest, ALateFailureForAnotherCategoryNeverReachesTheScreenNowShown)
{
    auto& aloneReply =
        holdReply("/ordavel/children/7/gamecategory/3/details", R"({"statusCode":1,"statusMessage":"Busy"})");
    auto& togetherReply =
        holdReply("/ordavel/children/7/gamecategory/2/details", resultsReply(kSam, {{21, "Duel", 4, 4, 8}}));
    int failures = 0;
    // A failed request leaves no results to wait for, so the event on the context is the sign that
    // the failure has arrived. The counter is captured by reference and starts at 0 before the
    // first request goes out.
    shell().context().addEventListener(EventConstants::REQUEST_RESULTS_FAILED, [&](platform::Event&) { ++failures; });
    ASSERT_NE(openResults(3), nullptr);
    back();
    auto* categories = current<CategoriesView>();
    ASSERT_NE(categories, nullptr);
    tapRightOf(*categories->quizCell(2));
    shell().settle();
    auto* view = current<ResultsView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isLoaderShowing());

    aloneReply.release();
    ASSERT_TRUE(pumpUntil([&] { return failures == 1; }));
    // An alert here would blame the open quiz for a request made by the one left behind. The busy
    // indicator has to stay too, as this screen's own reply is still held.
    EXPECT_FALSE(view->isAlertShowing()) << "the other quiz's failure is not this screen's";
    EXPECT_TRUE(view->isLoaderShowing());

    togetherReply.release();
    auto together = children().getChildByID(kSam)->getCategorieByID(2);
    ASSERT_TRUE(pumpUntil([&] { return together->results.has_value(); }));
    EXPECT_FALSE(view->isLoaderShowing());
    EXPECT_EQ(column(*view, "title"), std::vector<std::string>{"Duel"});
}

TEST_F(ResultsTest, WithoutASelectedCategoryTheScreenReportsTheFailureAndNavigationGoesOn)
{
    pickChild(kSam);
    // Goes straight to the results screen instead of through a category block, so a child is
    // active but no category has been selected.
    shell().changeScreen(std::make_shared<ScreenVO>(
        ScreenVO{.id = ScreenConstants::SCREEN_RESULTS, .data = children().getActiveChild()}));
    shell().settle();
    auto* view = current<ResultsView>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(nav().isIdle());
    EXPECT_EQ(view->header()->title()->text(), "");
    ASSERT_TRUE(view->isAlertShowing());
    EXPECT_EQ(harness().findFirst<Alert>()->text(), "The connection failed");
    // Every request the server saw was for the list of children, so the screen asked for no
    // results without a category to ask for.
    EXPECT_EQ(server_.requestCount(), requestsTo("/ordavel/children/list"));
    back();
    EXPECT_EQ(currentID(), ScreenConstants::SCREEN_METER);
}

TEST_F(ResultsTest, ATapSelectsARowAndComingBackToTheScreenClearsIt)
{
    cacheReply("6-42-7-3", resultsReply(kSam, kSubjects));
    auto* view = openResults(3);
    ASSERT_NE(view, nullptr);
    // Away from the tip at the top left.
    auto* row = view->list()->activeRenderers().at(1);
    tapRightOf(*row);
    EXPECT_EQ(view->list()->selectedIndex(), 1);
    EXPECT_TRUE(row->isSelected());
    EXPECT_EQ(currentID(), ScreenConstants::SCREEN_RESULTS) << "a tap opens nothing";

    // Puts another screen on top of the results and then returns. The view is the same object
    // afterwards, so the selection is cleared by the return itself and not by building a new view.
    nav().rewardButton()->dispatchEvent(platform::Event(platform::EventType::Triggered));
    shell().settle();
    ASSERT_EQ(currentID(), ScreenConstants::SCREEN_COUPON_CREATE);
    back();
    EXPECT_EQ(current<ResultsView>(), view);
    // -1 is the list's value for no selection.
    EXPECT_EQ(view->list()->selectedIndex(), -1);
}

TEST_F(ResultsTest, AnotherCallReplacesTheRowsOfTheFirst)
{
    cacheReply("6-42-7-3", resultsReply(kSam, kSubjects));
    auto* view = openResults(3);
    ASSERT_NE(view, nullptr);
    auto* list = view->list();
    auto one = std::make_shared<ResultVO>(ResultVO{30, "Lezen", 1, 0, 1});
    // Passes rows straight to the view that already shows three, so a version that appended would
    // give four titles and indexes that go on from 3.
    view->updateResults(ResultList{one});
    EXPECT_EQ(column(*view, "title"), std::vector<std::string>{"Lezen"});
    EXPECT_EQ(column(*view, "index"), std::vector<std::string>{"0"});
    // One row of 100 plus the 200 points of extra scrolling.
    EXPECT_FLOAT_EQ(list->explicitContentHeight(), 300.0f);
    EXPECT_EQ(view->list(), list);

    // No rows: the content follows the (empty) list again.
    view->updateResults({});
    EXPECT_EQ(view->collection()->length(), 0);
    // NaN stands for no explicit height. It compares unequal even to itself, so an equality check
    // could not be used here.
    EXPECT_TRUE(std::isnan(list->explicitContentHeight()));
}

} // namespace
} // namespace kwibo
