/*
 * Puts eight records in a real list on a test stage and checks the row renderers by their texts,
 * positions and rendered pixels. The factory counts the renderers it makes, which lets a test tell
 * a reused row from a new one. Changes to the list take effect on a render, so SetUp ends with one
 * and scrolling is followed by another.
 */
#include "app/view/results/ResultsItemRenderer.h"

#include "app/theme/KWLabel.h"
#include "app/view/ViewTestSupport.h"
#include "platform/scrolling/List.h"
#include "platform/scrolling/ListCollection.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace kwibo {
namespace {

// A list of eight green rows on the design screen, three in view.
class ResultsItemRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::registerAppFonts();
        for (int i = 0; i < 8; ++i) {
            // The shown values derive from the index, so a row left with an old record is noticed:
            // record 5 has 15 questions, 55% and a play time of 25.
            records_->addItem(platform::ListItem{{"index", i},
                                                 {"title", "Subject " + std::to_string(i)},
                                                 {"questionsCount", 10 + i},
                                                 {"correctPercentage", std::to_string(50 + i) + "%"},
                                                 {"playTime", 20 + i},
                                                 {"colorType", std::string(ResultsItemRenderer::COLOR_GREEN)}});
        }
        list_ = stage_.root().emplaceChild<platform::List>();
        list_->setSize(320.0f, 300.0f);
        list_->setItemRendererFactory([this] {
            ++made_;
            return std::make_unique<ResultsItemRenderer>();
        });
        list_->setDataProvider(records_);
        stage_.harness().renderNow();
    }

    // Renders first so that pending changes are in the picture, then drops alpha to compare plain
    // RGB.
    std::uint32_t rgb(int x, int y)
    {
        stage_.harness().renderNow();
        return stage_.harness().pixel(x, y) & 0xFFFFFF;
    }

    testing::ViewStage stage_;
    std::shared_ptr<platform::ListCollection> records_ = std::make_shared<platform::ListCollection>();
    platform::List* list_ = nullptr;
    int made_ = 0;
};

TEST_F(ResultsItemRendererTest, AReusedRowTakesTheTextsAndColoursOfItsNewRecordByItsPosition)
{
    ASSERT_FLOAT_EQ(list_->rowHeight(), 100.0f);
    const int madeAtFirst = made_;
    // The furthest position: 8 rows of 100 minus the 300 in view. Rows 5, 6 and 7 then fill the
    // list.
    list_->setVerticalScrollPosition(500.0f);
    stage_.harness().renderNow();
    EXPECT_EQ(made_, madeAtFirst) << "the rows that left the view came back";

    std::set<int> shown;
    for (const auto& [index, renderer] : list_->activeRenderers()) {
        auto* row = static_cast<ResultsItemRenderer*>(renderer);
        shown.insert(index);
        EXPECT_EQ(row->titleLabel()->text(), "Subject " + std::to_string(index));
        EXPECT_EQ(row->valueLabels()[0]->text(), std::to_string(10 + index));
        EXPECT_EQ(row->valueLabels()[1]->text(), std::to_string(50 + index) + "%");
        EXPECT_EQ(row->valueLabels()[2]->text(), std::to_string(20 + index));
    }
    // Further active rows would be accepted here; the loop has already checked their texts too.
    EXPECT_TRUE(shown.count(5) && shown.count(6) && shown.count(7));
    // Row 5 at the top of the view, odd; row 6 below it, even. Each with the
    // green strip over its top 21 points and a dark line at its bottom.
    EXPECT_EQ(rgb(2, 10), 0x4FB8A2u);
    // Thirty points into row 5, below its strip, where the odd colour shows.
    EXPECT_EQ(rgb(2, 30), 0x74DBC5u);
    EXPECT_EQ(rgb(2, 99), 0x173032u);
    // Thirty points into row 6, at the same depth as the sample in row 5, so the difference is the
    // even colour alone.
    EXPECT_EQ(rgb(2, 130), 0x56CBB2u);

    // The title sits right of the row's edge, the values in three columns.
    auto* row = static_cast<ResultsItemRenderer*>(list_->activeRenderers().at(5));
    EXPECT_FLOAT_EQ(row->titleLabel()->x(), 18.0f);
    EXPECT_FLOAT_EQ(row->titleLabel()->y(), 0.0f);
    for (int column = 0; column < 3; ++column) {
        // The columns start at 0, 106 and 212 of the row's 320 points.
        EXPECT_FLOAT_EQ(row->valueLabels()[column]->x(), 106.0f * column);
        EXPECT_FLOAT_EQ(row->valueLabels()[column]->y(), 35.0f);
    }
    EXPECT_FLOAT_EQ(row->width(), 320.0f);
    EXPECT_FLOAT_EQ(row->height(), 100.0f);
}

TEST_F(ResultsItemRendererTest, ASelectionAloneRedrawsNothing)
{
    auto* row = static_cast<ResultsItemRenderer*>(list_->activeRenderers().at(0));
    auto* background = row->background();
    row->setSelected(true);
    row->validate();
    // The same object as before, so the background was not built again for the selection.
    EXPECT_EQ(row->background(), background);
    // Selecting the renderer directly also reaches the list, which now reports row 0.
    EXPECT_EQ(list_->selectedIndex(), 0);
    EXPECT_EQ(rgb(2, 30), 0x56CBB2u);
}

} // namespace
} // namespace kwibo
