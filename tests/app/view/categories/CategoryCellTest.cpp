/*
 * Puts the category cells alone on a stage of one pixel per point and checks their layout, their
 * drawn colours, the cutting of long titles and the way from a press to a tap. The fixture loads
 * fonts and a small text table before a test adds its cells, since the cells draw their headings
 * from that table. Colour checks render a frame first and then read single pixels; touch checks
 * send began, moved and ended through the harness and watch the highlight and the event that comes
 * out.
 */
#include "app/view/categories/CategoryCell.h"

#include "app/view/ViewTestSupport.h"
#include "app/view/categories/CategoryComplexCell.h"
#include "app/view/categories/CategoryHeader.h"
#include "app/view/categories/CategorySimpleCell.h"
#include "app/view/locale/Globals.h"
#include "app/view/utils/SolidColorImage.h"
#include "platform/display/EventType.h"
#include "platform/display/TextField.h"
#include "platform/events/DataEvent.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kwibo {
namespace {

constexpr std::uint32_t kLine = 0x193335;
constexpr std::uint32_t kBlue = 0x18C2CF;
constexpr std::uint32_t kGray = 0xB4B2AF;
constexpr std::uint32_t kDarkGray = 0xA0A09F;
// The same colour as the background the test stage is set up with, so a pixel of it means that no
// cell is drawn there.
constexpr std::uint32_t kStage = 0xF3F3F3;

// The cells on the design screen (320 x 480, one pixel per point), where
// the bars are 42, 26 and 72 (46 for the halves) points high.
class CategoryCellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::registerAppFonts();
        // The first row names the columns, and the others give a key and its text. The headings
        // expected below, such as "Questions", come from here.
        locale_.load("KEY;TEXT\r\nQUESTIONS;Questions\r\nCORRECT;Correct\r\nMINUTES;Minutes\r\n");
    }

    std::uint32_t rgb(int x, int y)
    {
        // Renders on every call, so a change made just before, such as a press, is in the pixel
        // that is read. The mask drops the top byte and leaves a value that compares with the
        // constants above.
        stage_.harness().renderNow();
        return stage_.harness().pixel(x, y) & 0xFFFFFF;
    }

    testing::ViewStage stage_;
    // The cells' texts: no context here owns a table.
    Globals locale_;
};

TEST_F(CategoryCellTest, AFullWidthCellDrawsItsBarsLinesAndValues)
{
    auto* cell = stage_.root().emplaceChild<CategoryComplexCell>(kBlue, "Alone", 97, 99, 12);
    EXPECT_FLOAT_EQ(cell->width(), 320.0f);
    EXPECT_FLOAT_EQ(cell->height(), 140.0f);

    const auto& heads = cell->header()->heads();
    const std::vector<std::string> texts{heads[0]->text(),          heads[1]->text(),
                                         heads[2]->text(),          cell->values()[0]->text(),
                                         cell->values()[1]->text(), cell->values()[2]->text()};
    EXPECT_EQ(texts, (std::vector<std::string>{"Questions", "Correct", "Minutes", "97", "99%", "12"}));
    // Columns a third of the width each, the values in the bottom bar.
    for (int column = 0; column < 3; ++column) {
        // A third of 320 is 106.67, cut to 106 whole points. The columns start at 0, 106 and 212,
        // which leaves two points over at the right.
        EXPECT_FLOAT_EQ(heads[column]->x(), 106.0f * column);
        EXPECT_FLOAT_EQ(heads[column]->y(), 42.0f);
        EXPECT_FLOAT_EQ(cell->values()[column]->x(), 106.0f * column);
        // The title bar and the headings bar come first, 42 + 26 = 68, and 68 + 72 = 140 is the
        // height of the cell.
        EXPECT_FLOAT_EQ(cell->values()[column]->y(), 68.0f);
        EXPECT_FLOAT_EQ(cell->values()[column]->width(), 106.0f);
        EXPECT_FLOAT_EQ(cell->values()[column]->height(), 72.0f);
    }
    EXPECT_EQ(cell->header()->title()->text(), "Alone");
    EXPECT_EQ(cell->values()[0]->color(), 0xFFFFFFu);

    const struct {
        int x, y;
        std::uint32_t color;
    } pixels[] = {
        {200, 0, kLine},  {200, 1, kLine},   {5, 20, kBlue},   {5, 42, kLine},   {5, 43, kLine}, {106, 45, kLine},
        {107, 45, kLine}, {105, 45, kBlue},  {108, 45, kBlue}, {213, 45, kLine}, {5, 68, kLine}, {5, 69, kLine},
        {5, 100, kBlue},  {106, 100, kBlue}, {5, 139, kBlue},  {5, 140, kStage}, // no line at the bottom
    };
    // The lines are two points thick, as at y 42 and 43. The dividers at x 106 and 213 belong to
    // the headings bar: at y 45 the pixel at 106 has the line's colour, at y 100 it is plain blue.
    for (const auto& p : pixels) {
        EXPECT_EQ(rgb(p.x, p.y), p.color) << p.x << "," << p.y;
    }
}

TEST_F(CategoryCellTest, TwoHalvesMeetAtATwoPointDividerAndEndInALine)
{
    auto* left = stage_.root().emplaceChild<CategorySimpleCell>(kGray, "Practice", "Questions", 11,
                                                                CategorySimpleCell::ALIGN_LEFT);
    auto* right = stage_.root().emplaceChild<CategorySimpleCell>(kDarkGray, "Videos", "Viewed", 8,
                                                                 CategorySimpleCell::ALIGN_RIGHT);
    // With the right half at 160 the divider covers x 159 and 160, one point on each side of the
    // seam. The outer edges at 0 and 319 have none.
    right->setX(160.0f);
    EXPECT_FLOAT_EQ(left->width(), 160.0f);
    // The last 2 are the line along the bottom, at y 114 and 115, which the full-width cell does
    // not have.
    EXPECT_FLOAT_EQ(left->height(), 42.0f + 26.0f + 46.0f + 2.0f);
    EXPECT_EQ(left->result()->text(), "11");
    EXPECT_FLOAT_EQ(left->result()->y(), 68.0f);
    EXPECT_FLOAT_EQ(left->result()->height(), 46.0f);

    const struct {
        int x, y;
        std::uint32_t color;
    } pixels[] = {
        {158, 55, kGray},     {159, 55, kLine},  {160, 55, kLine}, {161, 55, kDarkGray}, {0, 55, kGray},
        {319, 55, kDarkGray}, {5, 1, kLine},     {5, 43, kLine},   {5, 69, kLine},       {5, 113, kGray},
        {5, 114, kLine},      {300, 115, kLine}, {5, 116, kStage},
    };
    for (const auto& p : pixels) {
        EXPECT_EQ(rgb(p.x, p.y), p.color) << p.x << "," << p.y;
    }
}

TEST_F(CategoryCellTest, AServersEndlessTitleEndsInAnEllipsisAndIsNeverLaidOutWhole)
{
    std::string title;
    // The piece has 21 characters, so 2381 of them make a title of 50,001 bytes.
    while (title.size() < 50'000) {
        title += "Quizzes played alone ";
    }
    auto* full = stage_.root().emplaceChild<CategoryComplexCell>(kBlue, title, 1, 2, 3);
    auto* half =
        stage_.root().emplaceChild<CategorySimpleCell>(kGray, title, "Questions", 11, CategorySimpleCell::ALIGN_LEFT);
    stage_.harness().renderNow();
    for (platform::TextField* field : {full->header()->title(), half->title()}) {
        EXPECT_TRUE(field->fits()) << field->text();
        EXPECT_LT(field->text().size(), 200u);
        // Searching backwards from position 0 can match at the very start alone, so this checks
        // that the beginning of the title is kept.
        EXPECT_EQ(field->text().rfind("Quizzes", 0), 0u) << field->text();
        // The ellipsis is one character but three bytes in UTF-8, hence the last three bytes.
        EXPECT_EQ(field->text().substr(field->text().size() - 3), "\xE2\x80\xA6") << field->text();
        // Every size tried and every cut laid out, a few lines each.
        EXPECT_LT(field->linesLaidOut(), 200u);
    }
}

TEST_F(CategoryCellTest, APressLaysTheHighlightOverTheContentAndATapCarriesIdAndTag)
{
    auto* cell = stage_.root().emplaceChild<CategoryComplexCell>(kBlue, "Alone", 1, 2, 3);
    cell->setID(3);
    cell->setTag(9);
    std::vector<CategoryCell::Trigger> taps;
    cell->addEventListener(platform::EventType::Triggered, [&](platform::Event& e) {
        // A failed assertion in here leaves the lambda and not the test; the count of taps below
        // then shows that the event was not taken.
        auto* data = dynamic_cast<platform::DataEvent<CategoryCell::Trigger>*>(&e);
        ASSERT_NE(data, nullptr);
        EXPECT_FALSE(e.bubbles());
        taps.push_back(data->data());
    });

    auto& h = stage_.harness();
    h.touchBegan(1, 300, 100);
    ASSERT_NE(cell->highlight(), nullptr);
    // The last child is drawn on top of its siblings.
    EXPECT_EQ(cell->childIndex(cell->highlight()), cell->numChildren() - 1) << "over the values";
    EXPECT_FLOAT_EQ(cell->highlight()->width(), 320.0f);
    EXPECT_FLOAT_EQ(cell->highlight()->height(), 140.0f);
    // The highlight changes the cell's colour, but by how much is left open; after the release the
    // exact blue has to be back.
    EXPECT_NE(rgb(5, 100), kBlue);
    // Three points on both axes is about 4.2 in a straight line, yet the press holds, while four
    // points down cancels it below. The limit is therefore kept per axis: 3 stays, 4 cancels.
    h.touchMoved(1, 303, 97);
    EXPECT_NE(cell->highlight(), nullptr);
    h.touchEnded(1, 303, 97);
    EXPECT_EQ(cell->highlight(), nullptr);
    EXPECT_EQ(rgb(5, 100), kBlue);
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].id, 3);
    EXPECT_EQ(taps[0].tag, 9);

    // Four points away cancels for good, even back at the start.
    h.touchBegan(2, 300, 100);
    h.touchMoved(2, 300, 104);
    EXPECT_EQ(cell->highlight(), nullptr);
    h.touchMoved(2, 300, 100);
    h.touchEnded(2, 300, 100);
    EXPECT_EQ(taps.size(), 1u);
}

} // namespace
} // namespace kwibo
