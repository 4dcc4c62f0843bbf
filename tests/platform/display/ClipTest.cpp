/*
 * Checks that a container's clip rectangle limits drawing, hit testing and bounds alike. The scene
 * puts one large red quad in a clipped container; tests change the clip, scale, filter or
 * siblings, render a frame and read single pixels back. Pixels are twice the stage points here,
 * while hitTest, tap and bounds work in points. The default stage colour reads back as black, so
 * black means nothing was drawn there.
 */
#include "harness/HeadlessHarness.h"
#include "platform/display/EventType.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/Quad.h"

#include <gtest/gtest.h>

#include <limits>

namespace kwibo::platform {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;

HeadlessHarness::Options small()
{
    HeadlessHarness::Options o;
    o.pixelWidth = 200;
    o.pixelHeight = 200;
    o.contentScale = 2.0f;
    return o;
}

// A 60 x 60 red quad in a container at (10, 10) clipped to (10, 10, 20, 20)
// of its own space: pixels (40..79, 40..79) at scale 2.
struct ClipScene {
    HeadlessHarness h{small()};
    DisplayObjectContainer* box;
    Quad* quad;
    ClipScene()
    {
        box = h.stage().emplaceChild<DisplayObjectContainer>();
        box->setPosition(10, 10);
        quad = box->emplaceChild<Quad>(60, 60, 0xFF0000);
        box->setClipRect(Rectangle{10, 10, 20, 20});
    }
};

TEST(ClipTest, DrawsOnlyInsideTheClip)
{
    ClipScene s;
    s.h.renderNow();
    struct Case {
        int x, y;
        std::uint32_t expected;
    } cases[] = {
        {40, 40, kRed},   {79, 79, kRed},   {60, 60, kRed},   {39, 60, kBlack},   {80, 60, kBlack},
        {60, 39, kBlack}, {60, 80, kBlack}, {21, 21, kBlack}, {130, 130, kBlack},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(s.h.pixel(c.x, c.y), c.expected) << c.x << "," << c.y;
    }
}

TEST(ClipTest, NestedClipsIntersectAndSiblingsAfterAreNotClipped)
{
    ClipScene s;
    auto* inner = s.box->emplaceChild<DisplayObjectContainer>();
    inner->emplaceChild<Quad>(60, 60, 0x00FF00);
    // Only (20..30) of the outer clip is left on both axes: pixels 60..79.
    inner->setClipRect(Rectangle{20, 20, 40, 40});
    // Added after the clipped container and drawn later, so it shows up only if the clip has been
    // lifted again by then.
    auto* after = s.h.stage().emplaceChild<Quad>(10, 10, 0x00FF00);
    after->setPosition(80, 80);
    s.h.renderNow();
    EXPECT_EQ(s.h.pixel(65, 65), kGreen);
    EXPECT_EQ(s.h.pixel(50, 50), kRed);
    EXPECT_EQ(s.h.pixel(85, 85), kBlack);
    EXPECT_EQ(s.h.pixel(165, 165), kGreen);
}

TEST(ClipTest, EmptyClipDrawsNothingAndClearingRestores)
{
    ClipScene s;
    // A zero-sized rectangle is a valid clip that hides everything, unlike nullopt, which means no
    // clip at all.
    s.box->setClipRect(Rectangle{100, 100, 0, 0});
    s.h.renderNow();
    EXPECT_EQ(s.h.pixel(60, 60), kBlack);
    s.box->setClipRect(std::nullopt);
    s.h.renderNow();
    EXPECT_EQ(s.h.pixel(21, 21), kRed);
    EXPECT_EQ(s.h.pixel(130, 130), kRed);
}

TEST(ClipTest, FilteredChildIsClippedToo)
{
    ClipScene s;
    s.quad->setFilter(std::make_unique<GlowFilter>(0x00FF00));
    s.h.renderNow();
    EXPECT_EQ(s.h.pixel(60, 60), kRed);
    EXPECT_EQ(s.h.pixel(39, 60), kBlack);
    // This pixel lies outside the quad, which starts at pixel 20, so only the glow could have
    // coloured it.
    EXPECT_EQ(s.h.pixel(15, 15), kBlack);
}

TEST(ClipTest, FollowsScaleOfTheContainer)
{
    ClipScene s;
    s.box->setScale(2.0f);
    s.h.renderNow();
    // Clip (10..30) at scale 2 from x 10: stage 30..70, pixels 60..139.
    EXPECT_EQ(s.h.pixel(60, 60), kRed);
    EXPECT_EQ(s.h.pixel(139, 139), kRed);
    EXPECT_EQ(s.h.pixel(59, 100), kBlack);
    EXPECT_EQ(s.h.pixel(140, 100), kBlack);
}

TEST(ClipTest, HitsOutsideTheClipAreIgnored)
{
    ClipScene s;
    auto& stage = s.h.stage();
    // In the container's own space the three points are (15, 15), (5, 5) and (35, 15). All lie on
    // the quad, but only the first is inside the clip, so the others fall through to the stage.
    EXPECT_EQ(stage.hitTest(Point{25, 25}), s.quad);
    EXPECT_EQ(stage.hitTest(Point{15, 15}), &stage);
    EXPECT_EQ(stage.hitTest(Point{45, 25}), &stage);
    int touches = 0;
    s.quad->addEventListener(EventType::Touch, [&touches](Event&) { ++touches; });
    s.h.tap(60, 60);
    EXPECT_EQ(touches, 0);
    s.h.tap(30, 30);
    EXPECT_GT(touches, 0);
}

TEST(ClipTest, BoundsAreCutAndBadRectanglesRefused)
{
    ClipScene s;
    const Rectangle b = s.box->bounds();
    // The clip (10, 10, 20, 20) is shifted by the container's position of (10, 10).
    EXPECT_EQ(b, (Rectangle{20, 20, 20, 20}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN or negative width is refused and the earlier clip stays in force.
    s.box->setClipRect(Rectangle{0, 0, nan, 10});
    s.box->setClipRect(Rectangle{0, 0, -1, 10});
    EXPECT_EQ(s.box->clipRect(), (Rectangle{10, 10, 20, 20}));
}

} // namespace
} // namespace kwibo::platform
