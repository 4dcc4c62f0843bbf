/*
 * Feeds negative, infinite, NaN and out-of-range numbers to the setters of two layouts, the page
 * indicator and the scroller, and checks that the earlier value survives. The cases sit in a table
 * of closures that build their own object, so none sees the state of another. A fresh DebugCapture
 * around each run must hold exactly one line, which also proves that the good call before the bad
 * one is silent. The second test takes the indicator without pages, where -1 is accepted and 0
 * refused.
 */
#include "platform/debug/DebugCapture.h"
#include "platform/scrolling/PageIndicator.h"
#include "platform/scrolling/ScrollContainer.h"
#include "platform/scrolling/TiledRowsLayout.h"
#include "platform/scrolling/VerticalLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace kwibo::platform {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The kit's one rule for numeric setters, in the scrolling part: a bad
// value is refused with one debug line and the property keeps its value.
struct Case {
    const char* label;
    // Sets a good value, then a bad one; returns whether the good one stayed.
    std::function<bool()> run;
};

TEST(ScrollingBadValueTest, EverySetterRefusesWithOneLineAndChangesNothing)
{
    const Case cases[] = {
        {"vertical gap negative",
         [] {
             VerticalLayout l;
             l.setGap(2);
             l.setGap(-2);
             return l.gap() == 2.0f;
         }},
        {"vertical padding negative",
         [] {
             VerticalLayout l;
             l.setPadding({1, 2, 3, 4});
             l.setPadding({1, -2, 3, 4});
             return l.padding() == Insets{1, 2, 3, 4};
         }},
        {"tiled gap NaN",
         [] {
             TiledRowsLayout l;
             l.setGap(3, 4);
             // The vertical gap is 4 in both calls, so the surviving horizontal 3 is what shows
             // the refusal.
             l.setGap(kNaN, 4);
             return l.horizontalGap() == 3.0f && l.verticalGap() == 4.0f;
         }},
        {"tiled padding infinite",
         [] {
             TiledRowsLayout l;
             l.setPadding(Insets::all(5));
             l.setPadding({kInf, 0, 0, 0});
             return l.padding() == Insets::all(5);
         }},
        {"indicator gap negative",
         [] {
             PageIndicator p;
             p.setGap(3);
             p.setGap(-1);
             return p.gap() == 3.0f;
         }},
        {"indicator index past the pages",
         [] {
             PageIndicator p;
             p.setPageCount(3);
             p.setSelectedIndex(1);
             // Three pages have indexes 0 to 2, so 3 is the first one past the end.
             p.setSelectedIndex(3);
             return p.selectedIndex() == 1;
         }},
        {"indicator index none while there are pages",
         [] {
             PageIndicator p;
             p.setPageCount(3);
             p.setSelectedIndex(2);
             p.setSelectedIndex(-1);
             return p.selectedIndex() == 2;
         }},
        {"scroller position infinite",
         [] {
             ScrollContainer s;
             // No good value is set first: what must survive is the initial position 0.
             s.setVerticalScrollPosition(kInf);
             return s.verticalScrollPosition() == 0.0f;
         }},
        {"scroller content height negative",
         [] {
             ScrollContainer s;
             s.setContentHeight(-1);
             s.validate();
             return s.contentHeight() == 0.0f;
         }},
    };
    for (const auto& c : cases) {
        // Has to exist before run() and end with the iteration, so that lines of one case never
        // count for the next.
        DebugCapture debug;
        EXPECT_TRUE(c.run()) << c.label;
        EXPECT_EQ(debug.lines().size(), 1u) << c.label;
    }
}

TEST(ScrollingBadValueTest, AnIndicatorWithoutPagesSelectsNone)
{
    DebugCapture debug;
    PageIndicator p;
    p.setPageCount(0);
    EXPECT_EQ(p.selectedIndex(), -1);
    p.setSelectedIndex(-1);
    EXPECT_EQ(p.selectedIndex(), -1);
    EXPECT_TRUE(debug.lines().empty());
    p.setSelectedIndex(0);
    EXPECT_EQ(p.selectedIndex(), -1);
    EXPECT_EQ(debug.lines().size(), 1u);
}

} // namespace
} // namespace kwibo::platform
