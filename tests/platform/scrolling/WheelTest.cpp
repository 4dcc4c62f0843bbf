// The mouse wheel and touchpad scrolling, from SDL's events through the
// framework to the scroller under the pointer, on virtual time.
#include "harness/HeadlessHarness.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/EventType.h"
#include "platform/display/Quad.h"
#include "platform/display/WheelEvent.h"
#include "platform/scrolling/ScrollContainer.h"
#include "platform/scrolling/Scroller.h"
#include "platform/scrolling/TiledRowsLayout.h"
#include "platform/scrolling/VerticalLayout.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace kwibo::platform {
namespace {

constexpr float kStep = DisplayFramework::kWheelPointsPerStep;

HeadlessHarness::Options phone()
{
    HeadlessHarness::Options o;
    o.pixelWidth = 640;
    o.pixelHeight = 960;
    o.contentScale = 2.0f;
    return o;
}

// A 320 x 400 viewport at y 40 over 1000 points of rows: 600 to scroll.
struct Column {
    HeadlessHarness h{phone()};
    ScrollContainer* scroll;
    Column()
    {
        scroll = h.stage().emplaceChild<ScrollContainer>();
        scroll->setPosition(0, 40);
        scroll->setSize(320, 400);
        scroll->setLayout(std::make_unique<VerticalLayout>());
        for (int i = 0; i < 10; ++i) {
            scroll->emplaceChild<Quad>(320, 100, i % 2 ? 0x336699u : 0x99CCFFu);
        }
        h.step();
    }
    void settle() { h.advance(1.0); }
};

TEST(WheelTest, StepsScrollWithinTheBoundsAsADragWould)
{
    struct Case {
        const char* what;
        float startAt;
        std::vector<float> steps; // SDL's y: positive is wheel up
        float settlesAt;
    } cases[] = {
        {"a notch down moves one step on", 0, {-1}, kStep},
        {"quick notches add up", 0, {-1, -1, -1}, 3 * kStep},
        {"touchpad fractions add up to a notch", 0, {-0.25f, -0.25f, -0.25f, -0.25f}, kStep},
        {"up comes back", 200, {1}, 200 - kStep},
        {"up at the start stays", 0, {1, 1}, 0},
        {"down past the end stops at the end", 550, {-5}, 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Column s;
        s.scroll->setVerticalScrollPosition(c.startAt);
        for (float step : c.steps) {
            s.h.wheel(100, 200, 0, step);
        }
        s.settle();
        EXPECT_FLOAT_EQ(s.scroll->verticalScrollPosition(), c.settlesAt);
        EXPECT_FALSE(s.scroll->isScrolling());
    }
}

TEST(WheelTest, TheContentEasesThereOnTheFrameClockAndReportsScrolls)
{
    Column s;
    int scrolls = 0;
    s.scroll->addEventListener(EventType::Scroll, [&](Event&) { ++scrolls; });
    s.h.wheel(100, 200, 0, -2);
    EXPECT_EQ(s.scroll->verticalScrollPosition(), 0.0f) << "no jump: it moves with the frames";
    EXPECT_TRUE(s.scroll->isScrolling());
    s.h.step();
    const float early = s.scroll->verticalScrollPosition();
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 2 * kStep);
    s.h.advance(Scroller::kWheelSeconds);
    EXPECT_FLOAT_EQ(s.scroll->verticalScrollPosition(), 2 * kStep);
    EXPECT_FALSE(s.scroll->isScrolling());
    EXPECT_GE(scrolls, 2);
    // At rest again it asks for no frames.
    s.h.step();
    EXPECT_FALSE(s.h.framework().needsFrame());
}

TEST(WheelTest, OnlyTheScrollerUnderThePointerMovesAndAFingerHoldsIt)
{
    Column s;
    auto* beside = s.h.stage().emplaceChild<ScrollContainer>();
    beside->setPosition(0, 440);
    beside->setSize(320, 40);
    beside->setLayout(std::make_unique<VerticalLayout>());
    beside->emplaceChild<Quad>(320, 400, 0xFF0000u);
    s.h.step();

    s.h.wheel(100, 460, 0, -1);
    s.h.wheel(100, 10, 0, -1); // above both: nothing scrolls there
    s.settle();
    EXPECT_FLOAT_EQ(beside->verticalScrollPosition(), kStep);
    EXPECT_EQ(s.scroll->verticalScrollPosition(), 0.0f);

    // A finger dragging the content keeps it; the wheel adds nothing.
    s.h.touchBegan(1, 100, 300);
    s.h.step();
    s.h.touchMoved(1, 100, 280);
    s.h.step();
    const float held = s.scroll->verticalScrollPosition();
    s.h.wheel(100, 300, 0, -3);
    s.h.step();
    EXPECT_EQ(s.scroll->verticalScrollPosition(), held);
    s.h.touchEnded(1, 100, 280);
}

TEST(WheelTest, AScrollerInTheContentGoesFirstAndHandsOverAtItsEnd)
{
    Column s;
    // Rows 0 and 1 replaced by a scroller of its own, 200 high over 300.
    auto owned = std::make_unique<ScrollContainer>();
    auto* inner = owned.get();
    inner->setSize(320, 200);
    inner->setLayout(std::make_unique<VerticalLayout>());
    inner->emplaceChild<Quad>(320, 300, 0x00FF00u);
    s.scroll->addChildAt(std::move(owned), 0);
    s.h.step();
    ASSERT_FLOAT_EQ(inner->maxVerticalScrollPosition(), 100.0f);

    s.h.wheel(100, 100, 0, -2);
    s.settle();
    EXPECT_FLOAT_EQ(inner->verticalScrollPosition(), 2 * kStep);
    EXPECT_EQ(s.scroll->verticalScrollPosition(), 0.0f);

    s.h.wheel(100, 100, 0, -2); // the inner one reaches its end
    s.settle();
    EXPECT_FLOAT_EQ(inner->verticalScrollPosition(), 100.0f);
    EXPECT_EQ(s.scroll->verticalScrollPosition(), 0.0f);

    s.h.wheel(100, 100, 0, -1); // at its end: the outer one moves
    s.settle();
    EXPECT_FLOAT_EQ(inner->verticalScrollPosition(), 100.0f);
    EXPECT_FLOAT_EQ(s.scroll->verticalScrollPosition(), kStep);
}

// Three slides paged one to a 320-wide page, as the explanation screen's.
TEST(WheelTest, APagedScrollerGoesOnePagePerGestureEitherAxis)
{
    HeadlessHarness h{phone()};
    auto* pages = h.stage().emplaceChild<ScrollContainer>();
    pages->setSize(320, 400);
    auto layout = std::make_unique<TiledRowsLayout>();
    layout->setPaging(TiledRowsLayout::Paging::Horizontal);
    pages->setLayout(std::move(layout));
    pages->setSnapToPages(true);
    for (int i = 0; i < 3; ++i) {
        pages->emplaceChild<Quad>(300, 280, 0xFF0000u);
    }
    h.step();

    // A touchpad swipe across: many small steps, one page.
    for (int i = 0; i < 8; ++i) {
        h.wheel(100, 100, 0.3f, 0);
        h.step();
    }
    h.advance(1.0);
    EXPECT_EQ(pages->horizontalPageIndex(), 1);
    EXPECT_FLOAT_EQ(pages->horizontalScrollPosition(), 320.0f);

    // A wheel turned down on content that only scrolls across turns it on.
    h.wheel(100, 100, 0, -1);
    h.advance(1.0);
    EXPECT_FLOAT_EQ(pages->horizontalScrollPosition(), 640.0f);
    h.wheel(100, 100, 0, -1); // no page after the last
    h.advance(1.0);
    EXPECT_FLOAT_EQ(pages->horizontalScrollPosition(), 640.0f);
    h.wheel(100, 100, 0, 1);
    h.advance(1.0);
    EXPECT_FLOAT_EQ(pages->horizontalScrollPosition(), 320.0f);
}

TEST(WheelTest, TheStageRefusesWheelsThatAreNotFinite)
{
    Column s;
    EXPECT_FALSE(s.h.stage().dispatchWheel(Point{100, 200}, 0, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(s.h.stage().dispatchWheel(Point{std::numeric_limits<float>::infinity(), 200}, 0, 10));
    EXPECT_TRUE(s.h.stage().dispatchWheel(Point{100, 200}, 0, 10));
    s.settle();
    EXPECT_FLOAT_EQ(s.scroll->verticalScrollPosition(), 10.0f);
}

} // namespace
} // namespace kwibo::platform
