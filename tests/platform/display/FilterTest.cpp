/*
 * Checks that the shadow and glow filters draw around an object and that the filtered copy is
 * reused until its content changes. Objects are drawn on a white stage at one pixel per point, and
 * tests measure how dark single pixels near the edges become.
 */
#include "harness/HeadlessHarness.h"
#include "platform/display/DropShadowFilter.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/Quad.h"

#include <gtest/gtest.h>

namespace kwibo::platform {
namespace {

HeadlessHarness::Options white()
{
    HeadlessHarness::Options o;
    o.pixelWidth = 80;
    o.pixelHeight = 80;
    o.contentScale = 1.0f;
    o.stageColor = 0xFFFFFF;
    return o;
}

// Reads only the lowest byte, blue: 0 for white, 255 for black. Any colour without blue counts as
// fully dark too.
int darkness(std::uint32_t p)
{
    return 255 - static_cast<int>(p & 0xFF);
}

TEST(FilterTest, DropShadowDrawsUnderAndBesideTheObject)
{
    HeadlessHarness h(white());
    auto* q = h.stage().emplaceChild<Quad>(20, 20, 0xFF0000);
    q->setPosition(20, 20);
    q->setFilter(std::make_unique<DropShadowFilter>(6.0f, 45.0f));
    h.step();
    EXPECT_EQ(h.pixel(30, 30), 0xFFFF0000u);  // the object on top
    // The quad ends at pixel 40 on both axes, so darkness here can only come from the shadow.
    EXPECT_GT(darkness(h.pixel(42, 42)), 20); // shadow down-right
    EXPECT_EQ(darkness(h.pixel(16, 16)), 0);  // none up-left
}

TEST(FilterTest, GlowSurroundsTheObjectAndIsCachedUntilTheSubtreeChanges)
{
    HeadlessHarness h(white());
    auto* box = h.stage().emplaceChild<DisplayObjectContainer>();
    auto* q = box->emplaceChild<Quad>(20, 20, 0x00FF00);
    box->setPosition(30, 30);
    // The box owns the filter; the raw pointer is kept to read the render count and is valid while
    // the box holds it.
    auto* glow = new GlowFilter(0x000000);
    box->setFilter(std::unique_ptr<FragmentFilter>(glow));
    h.step();
    EXPECT_GT(darkness(h.pixel(28, 40)), 20);
    EXPECT_GT(darkness(h.pixel(52, 40)), 20);
    EXPECT_EQ(glow->renders(), 1);

    // Moving or fading the filtered object reuses the copy.
    box->setX(20);
    box->setAlpha(0.9f);
    h.step();
    EXPECT_EQ(glow->renders(), 1);
    EXPECT_GT(darkness(h.pixel(18, 40)), 20);
    // A change inside the subtree makes it again.
    q->setWidth(30);
    h.step();
    EXPECT_EQ(glow->renders(), 2);
    EXPECT_GT(darkness(h.pixel(52, 40)), 5);
}

} // namespace
} // namespace kwibo::platform
