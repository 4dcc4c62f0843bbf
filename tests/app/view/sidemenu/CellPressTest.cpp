#include "app/view/sidemenu/CellPress.h"

#include "app/view/utils/SolidColorImage.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Quad.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"

#include <gtest/gtest.h>

namespace kwibo {
namespace {

using platform::TouchPhase;

// A cell of 100 x 30 points with one piece of content, and touches on it.
class CellPressTest : public ::testing::Test {
protected:
    bool touch(CellPress& press, TouchPhase phase, float x, float y, platform::DisplayObject* target = nullptr)
    {
        platform::Touch t(1, phase, {x, y}, {x, y}, target != nullptr ? target : &_cell);
        return press.handle(platform::TouchEvent({t}));
    }

    platform::DisplayObjectContainer _cell;
    platform::Quad* _content = _cell.emplaceChild<platform::Quad>(100.0f, 30.0f, 0x336699u);
};

// The categories screen's cells lay the highlight over their content.
TEST_F(CellPressTest, OverContentPlacementLaysTheHighlightOnTop)
{
    CellPress press(_cell, CellPress::Placement::OverContent);
    EXPECT_FALSE(touch(press, TouchPhase::Began, 10, 10));
    ASSERT_NE(press.highlight(), nullptr);
    EXPECT_EQ(_cell.childAt(1), press.highlight());
    EXPECT_EQ(_cell.childAt(0), _content);
    EXPECT_FLOAT_EQ(press.highlight()->width(), 100.0f);
    EXPECT_FLOAT_EQ(press.highlight()->height(), 30.0f);
    EXPECT_TRUE(touch(press, TouchPhase::Ended, 12, 12));
    EXPECT_EQ(press.highlight(), nullptr);
    EXPECT_EQ(_cell.numChildren(), 1);
}

TEST_F(CellPressTest, OnlyTouchesThatBeganOnTheCellCount)
{
    CellPress press(_cell, CellPress::Placement::UnderContent);
    // A release with no press before it, and a touch on something else.
    EXPECT_FALSE(touch(press, TouchPhase::Ended, 10, 10));
    platform::DisplayObjectContainer elsewhere;
    EXPECT_FALSE(touch(press, TouchPhase::Began, 10, 10, &elsewhere));
    EXPECT_EQ(press.highlight(), nullptr);

    // A second press replaces the highlight instead of stacking another.
    touch(press, TouchPhase::Began, 10, 10);
    touch(press, TouchPhase::Began, 20, 10);
    EXPECT_EQ(_cell.numChildren(), 2);
    // The slop counts from the latest start.
    EXPECT_FALSE(touch(press, TouchPhase::Moved, 23, 13));
    EXPECT_NE(press.highlight(), nullptr);
    EXPECT_TRUE(touch(press, TouchPhase::Ended, 23, 13));
}

} // namespace
} // namespace kwibo
