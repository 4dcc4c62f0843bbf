/*
 * Drives a ScrollContainer with simulated touches and frames and checks where it comes to rest,
 * which touches its children see and what is drawn. PagedScene pages three slides sideways with
 * snapping; RowsScene stacks rows and records the touch phases that row 0 receives. Changes to
 * children take effect on positions and content size in a frame, so tests call step() before
 * reading them, and advance() to let a throw or snap finish. Both scenes hold raw pointers to
 * children owned by the stage tree, which dangle once a test disposes them.
 */
#include "platform/scrolling/ScrollContainer.h"
#include "harness/HeadlessHarness.h"
#include "platform/display/EventType.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"
#include "platform/scrolling/TiledRowsLayout.h"
#include "platform/scrolling/VerticalLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace kwibo::platform {
namespace {

// 640 x 960 pixels at scale 2 make a stage of 320 x 480 points, as wide as one page of PagedScene.
// Touches and positions are in points, pixel reads in pixels.
HeadlessHarness::Options small()
{
    HeadlessHarness::Options o;
    o.pixelWidth = 640;
    o.pixelHeight = 960;
    o.contentScale = 2.0f;
    return o;
}

// Three 300 x 280 slides paged one to a 320-wide page, as the app's tour.
struct PagedScene {
    HeadlessHarness h{small()};
    ScrollContainer* scroll;
    std::vector<Quad*> slides;
    int scrolls = 0;
    PagedScene()
    {
        scroll = h.stage().emplaceChild<ScrollContainer>();
        scroll->setPosition(0, 40);
        scroll->setSize(320, 400);
        auto layout = std::make_unique<TiledRowsLayout>();
        layout->setPaging(TiledRowsLayout::Paging::Horizontal);
        scroll->setLayout(std::move(layout));
        scroll->setSnapToPages(true);
        for (std::uint32_t c : {0xFF0000u, 0x00FF00u, 0x0000FFu}) {
            slides.push_back(scroll->emplaceChild<Quad>(300, 280, c));
        }
        scroll->addEventListener(EventType::Scroll, [this](Event&) { ++scrolls; });
        // Runs the first layout, so that slide positions and the page count are known when a test
        // starts.
        h.step();
    }
    // A drag of `dx` points in `frames` frames, lifted at once.
    void drag(float dx, int frames)
    {
        h.touchBegan(1, 200, 200);
        for (int i = 1; i <= frames; ++i) {
            // A frame between the moves gives the drag its speed: the same distance in fewer
            // frames is a faster flick.
            h.step();
            h.touchMoved(1, 200 + dx * static_cast<float>(i) / static_cast<float>(frames), 200);
        }
        // Lifts where the last move ended and without another frame, so the finger does not come
        // to rest first.
        h.touchEnded(1, 200 + dx, 200);
    }
};

TEST(ScrollContainerTest, TiledPagingPlacesOneSlidePerPage)
{
    PagedScene s;
    EXPECT_EQ(s.slides[1]->x(), 320.0f);
    EXPECT_EQ(s.slides[2]->x(), 640.0f);
    EXPECT_EQ(s.scroll->contentWidth(), 960.0f);
    EXPECT_EQ(s.scroll->horizontalPageCount(), 3);
    EXPECT_EQ(s.scroll->horizontalPageIndex(), 0);
}

TEST(ScrollContainerTest, ReleaseSnapsToAPage)
{
    struct Case {
        const char* what;
        float dx;
        int frames;
        // Half a page is 160 points: -200 passes it and goes on to 320, -100 falls short and
        // returns to 0. The flick covers just 40 points but in two frames, so its speed decides.
        // The drag by +150 pulls before position 0 and has to come back.
        float settlesAt;
    } cases[] = {
        {"slow drag past half a page goes on", -200, 60, 320},
        {"slow short drag snaps back", -100, 60, 0},
        {"quick flick goes on", -40, 2, 320},
        {"drag towards before the first page bounces back", 150, 30, 0},
    };
    for (const auto& c : cases) {
        PagedScene s;
        s.drag(c.dx, c.frames);
        // A release may already sit on its page, in which case no motion is needed.
        EXPECT_TRUE(s.scroll->isScrolling() || s.scroll->horizontalScrollPosition() == c.settlesAt) << c.what;
        s.h.advance(1.0);
        EXPECT_FALSE(s.scroll->isScrolling()) << c.what;
        EXPECT_EQ(s.scroll->horizontalScrollPosition(), c.settlesAt) << c.what;
        EXPECT_EQ(s.scroll->horizontalPageIndex(), c.settlesAt == 0 ? 0 : 1) << c.what;
        EXPECT_GT(s.scrolls, 0) << c.what;
    }
}

TEST(ScrollContainerTest, AtRestItAsksForNoFrames)
{
    PagedScene s;
    s.drag(-200, 30);
    // Still moving after the lift, the container listens for frames; once settled it must let go,
    // or the app would keep drawing while idle.
    EXPECT_TRUE(s.h.stage().hasEnterFrameListeners());
    s.h.advance(1.0);
    s.h.step();
    EXPECT_FALSE(s.h.stage().hasEnterFrameListeners());
    EXPECT_FALSE(s.h.framework().needsFrame());
}

TEST(ScrollContainerTest, ScrollToPageIndexTakesItsDuration)
{
    PagedScene s;
    s.scroll->scrollToPageIndex(2, 0, 1.0);
    // The index names the target at once, while the position still has to travel.
    EXPECT_EQ(s.scroll->horizontalPageIndex(), 2);
    s.h.advance(0.5);
    const float half = s.scroll->horizontalScrollPosition();
    EXPECT_GT(half, 0.0f);
    EXPECT_LT(half, 640.0f);
    const int scrollsSoFar = s.scrolls;
    EXPECT_GT(scrollsSoFar, 10);
    // Asking for where it is heading already does not restart it.
    s.scroll->scrollToPageIndex(2, 0, 1.0);
    // A restarted scroll would need a full second from here; arriving in the remaining half shows
    // that the first one ran on.
    s.h.advance(0.5);
    EXPECT_EQ(s.scroll->horizontalScrollPosition(), 640.0f);
    EXPECT_FALSE(s.scroll->isScrolling());
    // At rest, the same page again is no motion and no event.
    const int atRest = s.scrolls;
    s.scroll->scrollToPageIndex(2, 0, 1.0);
    s.h.advance(0.2);
    EXPECT_EQ(s.scrolls, atRest);
    // Out of range is clamped; zero seconds jumps.
    s.scroll->scrollToPageIndex(7, 0, 0.0);
    // Page 7 becomes the last page, index 2 at 640. With no duration the position is readable
    // without a frame.
    EXPECT_EQ(s.scroll->horizontalScrollPosition(), 640.0f);
    s.scroll->scrollToPageIndex(0, 0, 0.0);
    EXPECT_EQ(s.scroll->horizontalScrollPosition(), 0.0f);
}

// Rows of 40 points in a 100-high vertical container at y 40.
struct RowsScene {
    HeadlessHarness h{small()};
    ScrollContainer* scroll;
    std::vector<Quad*> rows;
    std::vector<TouchPhase> phases;
    // The default ten rows make 400 points of content, so a view of 100 can scroll by 300.
    RowsScene(int n = 10)
    {
        scroll = h.stage().emplaceChild<ScrollContainer>();
        scroll->setPosition(0, 40);
        scroll->setSize(200, 100);
        scroll->setLayout(std::make_unique<VerticalLayout>());
        for (int i = 0; i < n; ++i) {
            rows.push_back(scroll->emplaceChild<Quad>(150, 40, i % 2 ? 0x3366CC : 0x99CCFF));
        }
        rows[0]->addEventListener(EventType::Touch, [this](Event& e) {
            auto& t = static_cast<TouchEvent&>(e);
            // Null when the event carries no touch on row 0, which is then not recorded.
            if (const Touch* touch = t.getTouch(*rows[0])) {
                phases.push_back(touch->phase());
            }
        });
        h.step();
    }
};

TEST(ScrollContainerTest, VerticalLayoutStacksEdgeToEdgeAndInsertsAtAnIndex)
{
    RowsScene s(3);
    EXPECT_EQ(s.rows[1]->y(), 40.0f);
    EXPECT_EQ(s.rows[2]->y(), 80.0f);
    // The new row takes y 40 to 50 and pushes the old second row to 50, for a total of 3 * 40 + 10
    // = 130.
    auto* inserted = s.scroll->addChildAt(std::make_unique<Quad>(150, 10), 1);
    s.h.step();
    EXPECT_EQ(s.scroll->childIndex(inserted), 1);
    EXPECT_EQ(inserted->y(), 40.0f);
    EXPECT_EQ(s.rows[1]->y(), 50.0f);
    EXPECT_EQ(s.scroll->contentHeight(), 130.0f);
    // Destroys the row, so `inserted` must not be used after this.
    s.scroll->disposeChild(inserted);
    s.h.step();
    EXPECT_EQ(s.scroll->numChildren(), 3);
    EXPECT_EQ(s.rows[1]->y(), 40.0f);
    // A child growing moves the ones below.
    s.rows[0]->setHeight(60);
    s.h.step();
    EXPECT_EQ(s.rows[1]->y(), 60.0f);
}

TEST(ScrollContainerTest, TapReachesTheChildInAllPhases)
{
    RowsScene s;
    s.h.touchBegan(0, 10, 50);
    // A move of 2 points each way stays a tap: the child gets the phases and nothing scrolls.
    s.h.touchMoved(0, 12, 52);
    s.h.touchEnded(0, 12, 52);
    EXPECT_EQ(s.phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
    EXPECT_EQ(s.scroll->verticalScrollPosition(), 0.0f);
}

TEST(ScrollContainerTest, DragEndsTheChildsTouchAndScrolls)
{
    RowsScene s;
    s.h.touchBegan(0, 10, 60);
    s.h.step();
    s.h.touchMoved(0, 10, 57);
    s.h.step();
    // 20 points from the start. The child's touch ends here although the finger is still down, so
    // the later move and the lift add no phase.
    s.h.touchMoved(0, 10, 40); // beyond the threshold: a drag
    s.h.step();
    s.h.touchMoved(0, 10, 20);
    s.h.touchEnded(0, 10, 20);
    EXPECT_EQ(s.phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
    // Counted from y 40, where the drag was recognised, to 20, and not from the first touch at 60.
    EXPECT_EQ(s.scroll->verticalScrollPosition(), 20.0f);
    // The lift may throw the content further, so only a range is certain: not back before 20 and
    // not past the end.
    s.h.advance(3.0);
    EXPECT_FALSE(s.scroll->isScrolling());
    EXPECT_GE(s.scroll->verticalScrollPosition(), 20.0f);
    EXPECT_LE(s.scroll->verticalScrollPosition(), s.scroll->maxVerticalScrollPosition());
}

TEST(ScrollContainerTest, ThrowPastTheEndBouncesBackToTheEdge)
{
    RowsScene s;
    s.h.touchBegan(0, 10, 130);
    for (int i = 1; i <= 3; ++i) {
        s.h.step();
        s.h.touchMoved(0, 10, 130.0f - 30.0f * static_cast<float>(i));
    }
    s.h.touchEnded(0, 10, 40);
    EXPECT_TRUE(s.scroll->isScrolling());
    // Long enough for the throw and the way back from beyond the end; it must rest exactly on 400
    // - 100 = 300.
    s.h.advance(5.0);
    EXPECT_FALSE(s.scroll->isScrolling());
    EXPECT_EQ(s.scroll->verticalScrollPosition(), 300.0f);
    EXPECT_EQ(s.scroll->maxVerticalScrollPosition(), 300.0f);
}

TEST(ScrollContainerTest, TouchWhileMovingStopsAndReachesNoChild)
{
    RowsScene s;
    s.h.touchBegan(0, 10, 130);
    for (int i = 1; i <= 3; ++i) {
        s.h.step();
        s.h.touchMoved(0, 10, 130.0f - 20.0f * static_cast<float>(i));
    }
    s.h.touchEnded(0, 10, 70);
    s.h.step();
    // The rest means nothing if the throw has already stopped, so the test ends here in that case.
    ASSERT_TRUE(s.scroll->isScrolling());
    s.phases.clear();
    const float at = s.scroll->verticalScrollPosition();
    s.h.tap(10, 50);
    EXPECT_FALSE(s.scroll->isScrolling());
    EXPECT_EQ(s.scroll->verticalScrollPosition(), at);
    // A further second shows that the tap ended the throw for good and did not just pause it.
    s.h.advance(1.0);
    EXPECT_EQ(s.scroll->verticalScrollPosition(), at);
    EXPECT_TRUE(s.phases.empty());
}

TEST(ScrollContainerTest, ChildOperationsWorkOnTheContent)
{
    RowsScene s(3);
    auto* other = s.h.stage().emplaceChild<DisplayObjectContainer>();
    auto* outside = other->emplaceChild<Quad>(150, 10);
    // Moves the child over from its old parent, which is why `other` is empty afterwards.
    EXPECT_EQ(s.scroll->addChildAt(*outside, 0), outside);
    EXPECT_EQ(other->numChildren(), 0);
    // The order is now outside, row 0, row 1, row 2, so index 1 is row 0. The caller owns it from
    // here, and `taken` keeps it alive to the end of the test.
    auto taken = s.scroll->removeChildAt(1);
    EXPECT_EQ(taken.get(), s.rows[0]);
    EXPECT_EQ(s.scroll->removeChildAt(9), nullptr);
    // Leaves row 1, row 2, outside, stacked at 0, 40 and 80.
    s.scroll->setChildIndex(outside, 2);
    s.h.step();
    EXPECT_EQ(s.scroll->childAt(2), outside);
    EXPECT_EQ(s.rows[1]->y(), 0.0f);
    EXPECT_EQ(outside->y(), 80.0f);
    s.scroll->disposeChildren();
    s.h.step();
    EXPECT_EQ(s.scroll->numChildren(), 0);
    EXPECT_EQ(s.scroll->contentHeight(), 0.0f);
}

TEST(ScrollContainerTest, ContentHeightOverrideSetsTheRange)
{
    RowsScene s(2);
    // Two rows are 80 points, less than the view of 100, so there is nothing to scroll.
    EXPECT_EQ(s.scroll->maxVerticalScrollPosition(), 0.0f);
    s.scroll->setContentHeight(250);
    s.h.step();
    EXPECT_EQ(s.scroll->contentHeight(), 250.0f);
    // The override of 250 less the view height of 100, whatever the rows measure.
    EXPECT_EQ(s.scroll->maxVerticalScrollPosition(), 150.0f);
    s.scroll->setContentHeight(-1);
    // The negative height was refused and the override stays in force.
    EXPECT_EQ(s.scroll->explicitContentHeight(), 250.0f);
}

TEST(ScrollContainerTest, ContentOutsideTheViewportIsClippedAndNotHit)
{
    RowsScene s;
    s.h.renderNow();
    // Row 2 (y 80..120 in content) is cut at the viewport's bottom (100 + 40 on stage).
    EXPECT_NE(s.h.pixel(20, 2 * 135), 0xFF000000u);
    EXPECT_EQ(s.h.pixel(20, 2 * 145), 0xFF000000u);
    // The clipped part of the row takes no hits either, so the point falls through to the stage.
    EXPECT_EQ(s.h.stage().hitTest(Point{20, 145}), &s.h.stage());

    // Scrolled: what moves above the viewport's top (stage y 40) is cut too.
    s.scroll->setVerticalScrollPosition(25);
    s.h.renderNow();
    EXPECT_EQ(s.h.pixel(20, 2 * 38), 0xFF000000u);
    // Row 0 now spans 15 to 55 on stage, so 42 lies on it just inside the view. The mask drops the
    // top byte, leaving the 24-bit colour to compare.
    EXPECT_EQ(s.h.pixel(20, 2 * 42) & 0xFFFFFFu, 0x99CCFFu) << "row 0, scrolled up by 25";
}

} // namespace
} // namespace kwibo::platform
