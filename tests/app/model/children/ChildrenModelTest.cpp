/*
 * Checks lookups of children and categories by id, and percentages worked out from answer counts.
 * The tests fill a model or value object by hand, change it and read it again. A lookup hands back
 * the shared object itself, so a test can compare pointers, and a miss is a null pointer. The
 * active child behaves as an id that is searched for in the current list, so replacing the list
 * changes the answer while the id stays.
 */
#include "app/model/children/ChildrenModel.h"

#include "app/model/account/AccountModel.h"
#include "app/model/reward/RewardModel.h"
#include "app/model/versioncheck/VersionCheckModel.h"

#include <gtest/gtest.h>

#include <concepts>
#include <limits>
#include <memory>
#include <vector>

namespace kwibo {
namespace {

// The context builds the models as singletons: default-constructible actors.
static_assert(std::derived_from<AccountModel, platform::Actor> && std::default_initializable<AccountModel>);
static_assert(std::derived_from<ChildrenModel, platform::Actor> && std::default_initializable<ChildrenModel>);
static_assert(std::derived_from<RewardModel, platform::Actor> && std::default_initializable<RewardModel>);
static_assert(std::derived_from<VersionCheckModel, platform::Actor> && std::default_initializable<VersionCheckModel>);

std::shared_ptr<ChildVO> child(std::int32_t id, const char* firstname)
{
    auto vo = std::make_shared<ChildVO>();
    vo->id = id;
    vo->firstname = firstname;
    return vo;
}

std::shared_ptr<CategoryVO> category(std::int32_t id, const char* title)
{
    auto vo = std::make_shared<CategoryVO>();
    vo->id = id;
    vo->title = title;
    return vo;
}

TEST(ChildrenModelTest, StartsEmpty)
{
    const ChildrenModel model;
    EXPECT_FALSE(model.children().has_value());
    EXPECT_EQ(model.activeChildID(), 0);
    EXPECT_EQ(model.selectedCategory(), nullptr);
    EXPECT_EQ(model.selectedResult(), nullptr);
    // Before the first children reply nothing is found, not even id 0.
    EXPECT_EQ(model.getChildByID(0), nullptr);
    EXPECT_EQ(model.getChildByID(7), nullptr);
    EXPECT_EQ(model.getActiveChild(), nullptr);
}

TEST(ChildrenModelTest, LookupsGiveTheFirstMatchInListOrder)
{
    ChildrenModel model;
    const auto ania = child(7, "Ania");
    const auto twin = child(7, "Twin");
    const auto bram = child(9, "Bram");
    // The null entry comes first, so every successful lookup has to step over it. ania and twin
    // share id 7, so only a search that stops at the first match gives ania.
    model.setChildren(ChildList{nullptr, ania, twin, bram});

    EXPECT_EQ(model.getChildByID(7), ania);
    EXPECT_EQ(model.getChildByID(9), bram);
    EXPECT_EQ(model.getChildByID(8), nullptr);
    // Active id 0 with no child 0 is no child.
    EXPECT_EQ(model.getActiveChild(), nullptr);

    model.setActiveChildID(7);
    EXPECT_EQ(model.getActiveChild(), ania);
    model.setActiveChildID(9);
    EXPECT_EQ(model.getActiveChild(), bram);

    // A new list replaces the old objects.
    model.setChildren(ChildList{child(9, "New")});
    // The active id is still 9 and now finds the new object: same id, other pointer.
    EXPECT_NE(model.getActiveChild(), bram);
    EXPECT_EQ(model.getActiveChild()->firstname, "New");
    // An empty list is a list with nothing to search, so active id 9 finds no child, as it would
    // before any list was set.
    model.setChildren(ChildList{});
    EXPECT_EQ(model.getActiveChild(), nullptr);
}

TEST(ChildVOTest, GetCategorieByID)
{
    ChildVO vo;
    // categories is optional: it can have no value, which differs from holding an empty list. The
    // lookup gives null in both cases, and this test covers the two ends.
    EXPECT_FALSE(vo.categories.has_value());
    EXPECT_EQ(vo.getCategorieByID(3), nullptr);

    const auto alone = category(3, "Alone");
    const auto again = category(3, "Again");
    const auto others = category(2, "Others");
    // Finding id 2 proves that the null entry is skipped, since it stands before others. again
    // repeats id 3 and stays hidden behind alone. The checks below also tie the two named ids to
    // the numbers 3 and 2.
    vo.categories = CategoryList{alone, nullptr, again, others};
    EXPECT_EQ(vo.getCategorieByID(CategoryVO::ID_ALONE_CATEGORY), alone);
    EXPECT_EQ(vo.getCategorieByID(CategoryVO::ID_WITH_OTHERS_CATEGORY), others);
    EXPECT_EQ(vo.getCategorieByID(4), nullptr);
    vo.categories = CategoryList{};
    EXPECT_EQ(vo.getCategorieByID(3), nullptr);
}

TEST(AnswerCountsTest, CorrectPercentageIsExactAndCutTowardZero)
{
    struct Row {
        std::int32_t correct;
        std::int32_t incorrect;
        std::int32_t questions;
        std::int32_t percentage;
    };
    // max + max is 4294967294, which reads as -2 in 32 bits. The percentage needs a wider type for
    // both the sum and the product: 100 * 2147483647 / 4294967294 = 50.
    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    const std::vector<Row> rows = {
        {97, 0, 97, 100},                                      // a full score is 100 (division first gave 99)
        {97, 97, 194, 50},                                     // exactly half (division first gave 49)
        {117, 78, 195, 60}, {1, 2, 3, 33},      {2, 1, 3, 66}, // cut, not rounded
        {49, 49, 98, 50},   {0, 0, 0, 0},                      // no questions
        {0, 5, 5, 0},       {5, 0, 5, 100},     {1, -1, 0, 0}, // nonsense counts summing to 0: no division by zero
        {-1, 3, 2, -50},    {max, max, -2, 50}, // the count wraps like any int; the percentage uses the true sum
    };
    for (const auto& row : rows) {
        CategoryVO vo;
        vo.correctCount = row.correct;
        vo.incorrectCount = row.incorrect;
        EXPECT_EQ(vo.questionsCount(), row.questions) << row.correct << " of " << row.incorrect;
        EXPECT_EQ(vo.correctPercentage(), row.percentage) << row.correct << " / " << row.incorrect;

        // ResultVO runs through the same rows as CategoryVO, so the two types have to keep giving
        // equal numbers for equal counts.
        ResultVO result;
        result.correctCount = row.correct;
        result.incorrectCount = row.incorrect;
        EXPECT_EQ(result.questionsCount(), row.questions);
        EXPECT_EQ(result.correctPercentage(), row.percentage);
    }
}

TEST(AnswerCountsTest, FullScoreIsAlwaysHundred)
{
    // ASSERT leaves the test at the first wrong value, so a broken formula gives one message and
    // not up to 100000.
    for (std::int32_t questions = 1; questions <= 100000; ++questions) {
        ASSERT_EQ(AnswerCounts::correctPercentage(questions, 0), 100) << questions;
    }
}

TEST(AnswerCountsTest, DerivedValuesFollowTheCounts)
{
    CategoryVO vo;
    vo.correctCount = 1;
    vo.incorrectCount = 1;
    EXPECT_EQ(vo.correctPercentage(), 50);
    // Only a count is changed, with no call to refresh anything: 1 of 2 was 50, and 1 of 4 must
    // now read 25. A percentage stored at the first read would fail here.
    vo.incorrectCount = 3;
    EXPECT_EQ(vo.questionsCount(), 4);
    EXPECT_EQ(vo.correctPercentage(), 25);
}

} // namespace
} // namespace kwibo
