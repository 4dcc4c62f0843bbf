/*
 * Checks the page indicator's measuring, its change events and its taps, then couples it to a
 * paged ScrollContainer in both directions. IndicatorScene builds and validates the indicator
 * before it starts counting changes, so setup never shows in the count. The tests rely on
 * setSelectedIndex() staying silent when the index is the current one or refused. That silence is
 * also what ends the circle in the last test.
 */
#include "platform/scrolling/PageIndicator.h"
#include "harness/HeadlessHarness.h"
#include "platform/display/EventType.h"
#include "platform/display/Quad.h"
#include "platform/scrolling/ScrollContainer.h"
#include "platform/scrolling/TiledRowsLayout.h"

#include <gtest/gtest.h>

namespace kwibo::platform {
namespace {

// Three 10-point symbols, gap 3, padding 6: 48 x 22 at (100, 100).
struct IndicatorScene {
    HeadlessHarness h;
    // Borrowed: the stage in `h` owns it.
    PageIndicator* indicator;
    int changes = 0;
    IndicatorScene()
    {
        indicator = h.stage().emplaceChild<PageIndicator>();
        indicator->setPageCount(3);
        indicator->setGap(3);
        indicator->setPadding(6);
        indicator->setNormalSymbolFactory([] { return std::make_unique<Quad>(10, 10, 0xAAAAAA); });
        indicator->setSelectedSymbolFactory([] { return std::make_unique<Quad>(10, 10, 0x333333); });
        indicator->setPosition(100, 100);
        // Lays out the symbols now, so sizes and positions can be read without a frame.
        indicator->validate();
        indicator->addEventListener(EventType::Change, [this](Event&) { ++changes; });
    }
};

TEST(PageIndicatorTest, MeasuredAtOnceOnValidate)
{
    IndicatorScene s;
    EXPECT_EQ(s.indicator->width(), 6 + 10 * 3 + 3 * 2 + 6.0f);
    EXPECT_EQ(s.indicator->height(), 22.0f);
    ASSERT_EQ(s.indicator->symbols().size(), 3u);
    // Padding 6, one symbol of 10 and a gap of 3.
    EXPECT_EQ(s.indicator->symbols()[1]->x(), 19.0f);
    s.indicator->setDirection(PageIndicator::Direction::Vertical);
    s.indicator->validate();
    EXPECT_EQ(s.indicator->width(), 22.0f);
    EXPECT_EQ(s.indicator->height(), 48.0f);
}

TEST(PageIndicatorTest, ChangeOnlyOnARealChange)
{
    IndicatorScene s;
    struct Step {
        int set;
        int selected;
        // The running total of events: repeating 1, or asking for 5 or -1 with three pages, keeps
        // it where it was.
        int changes;
    } steps[] = {{0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {2, 2, 2}, {5, 2, 2}, {-1, 2, 2}, {0, 0, 3}};
    for (const auto& st : steps) {
        s.indicator->setSelectedIndex(st.set);
        EXPECT_EQ(s.indicator->selectedIndex(), st.selected) << st.set;
        EXPECT_EQ(s.changes, st.changes) << st.set;
    }
}

TEST(PageIndicatorTest, TapsBesideTheSelectedSymbolMoveOnePage)
{
    IndicatorScene s;
    s.h.step();
    // 40 points into the indicator. The first symbol covers 6 to 16, so the tap counts as forward,
    // by one page only, although it lands on the third symbol.
    s.h.tap(140, 110); // right of the first symbol
    EXPECT_EQ(s.indicator->selectedIndex(), 1);
    s.h.tap(140, 110);
    EXPECT_EQ(s.indicator->selectedIndex(), 2);
    s.h.tap(145, 110); // at the end already
    EXPECT_EQ(s.indicator->selectedIndex(), 2);
    EXPECT_EQ(s.changes, 2);
    s.h.tap(101, 110);
    EXPECT_EQ(s.indicator->selectedIndex(), 1);
    // 24 points in, inside the second symbol (19 to 29), so there is no side to move to.
    s.h.tap(124, 110); // on the selected symbol itself
    EXPECT_EQ(s.indicator->selectedIndex(), 1);
    EXPECT_EQ(s.changes, 3);
}

// The tour's wiring: the container's "scroll" sets the indicator, the
// indicator's "change" scrolls the container over 1 s; neither loops.
TEST(PageIndicatorTest, DrivesAndFollowsAPagedContainerWithoutLooping)
{
    IndicatorScene s;
    auto* scroll = s.h.stage().emplaceChild<ScrollContainer>();
    // Ends at y 90, above the indicator at y 100, so the swipe at y 40 touches the container
    // alone.
    scroll->setSize(320, 90);
    auto layout = std::make_unique<TiledRowsLayout>();
    layout->setPaging(TiledRowsLayout::Paging::Horizontal);
    scroll->setLayout(std::move(layout));
    scroll->setSnapToPages(true);
    for (int i = 0; i < 3; ++i) {
        scroll->emplaceChild<Quad>(300, 80, 0x18C2CF);
    }
    int scrollCalls = 0;
    // Fires during the scroll too, but setSelectedIndex() answers with a change event only when
    // the page differs, so a scroll does not keep starting new ones.
    scroll->addEventListener(EventType::Scroll,
                             [&](Event&) { s.indicator->setSelectedIndex(scroll->horizontalPageIndex()); });
    s.indicator->addEventListener(EventType::Change, [&](Event&) {
        ++scrollCalls;
        scroll->scrollToPageIndex(s.indicator->selectedIndex(), 0, 1.0);
    });
    s.h.step();
    // A swipe to page 2.
    s.h.touchBegan(1, 250, 40);
    // Thirty moves of 6 points make 180, more than half of the 320-point page, so the release goes
    // on to the second page.
    for (int i = 1; i <= 30; ++i) {
        s.h.step();
        s.h.touchMoved(1, 250.0f - 6.0f * static_cast<float>(i), 40);
    }
    s.h.touchEnded(1, 70, 40);
    s.h.advance(1.0);
    EXPECT_EQ(scroll->horizontalScrollPosition(), 320.0f);
    EXPECT_EQ(s.indicator->selectedIndex(), 1);
    // One page change, one request: the scroll events up to the stop at 320 caused no second call.
    EXPECT_EQ(scrollCalls, 1);
    // The indicator to page 3: there within 1 s.
    s.indicator->setSelectedIndex(2);
    s.h.advance(1.0);
    EXPECT_EQ(scroll->horizontalScrollPosition(), 640.0f);
    EXPECT_EQ(s.indicator->selectedIndex(), 2);
    EXPECT_EQ(scrollCalls, 2);
}

} // namespace
} // namespace kwibo::platform
