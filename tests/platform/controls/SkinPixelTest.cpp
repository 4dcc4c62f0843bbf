// The kit's skins as drawn: the state picks the skin, in pixels.
#include "harness/HeadlessHarness.h"
#include "platform/controls/Check.h"
#include "platform/controls/KitButton.h"
#include "platform/display/NineSliceImage.h"
#include "platform/display/Quad.h"
#include "platform/display/Texture.h"

#include <gtest/gtest.h>

#include <memory>

namespace kwibo::platform {
namespace {

// Colours without alpha. The skins add 0xFF000000 to make them opaque, and the pixel checks mask
// with 0xFFFFFF to compare just these 24 bits.
constexpr std::uint32_t kNormal = 0x1D5E8C;
constexpr std::uint32_t kPressed = 0x0E3A5A;

std::unique_ptr<NineSliceImage> skin(std::uint32_t argb)
{
    // The centre cell leaves 7 on each side of 16. All nine cells share one colour, so stretching
    // cannot change what a pixel check reads.
    return std::make_unique<NineSliceImage>(Texture::fromColor(16, 16, argb, false, 2.0f), Rectangle{7, 7, 2, 2});
}

KitButton* addButton(Stage& stage, float x)
{
    auto* b = stage.emplaceChild<KitButton>();
    b->setDefaultSkin(skin(0xFF000000 | kNormal));
    b->setDownSkin(skin(0xFF000000 | kPressed));
    // Selected and down share a colour on purpose, so a selected button reads the same with or
    // without a finger on it.
    b->setDefaultSelectedSkin(skin(0xFF000000 | kPressed));
    b->setPosition(x, 10);
    // At 95 wide, the buttons at x 10, 112 and 214 do not overlap: the first ends at 105 and the
    // second at 207.
    b->setSize(95, 40);
    return b;
}

TEST(SkinPixelTest, ButtonsShowTheSkinOfTheirStateAndChecksOfTheirSelection)
{
    HeadlessHarness h;
    addButton(h.stage(), 10);
    auto* pressed = addButton(h.stage(), 112);
    auto* selected = addButton(h.stage(), 214);
    selected->setSelected(true);
    auto* off = h.stage().emplaceChild<Check>();
    off->setDefaultSkin(std::make_unique<Quad>(40, 24, 0xBBBBBB));
    off->setDefaultSelectedSkin(std::make_unique<Quad>(40, 24, 0x53B848));
    off->setPosition(10, 100);
    auto* on = h.stage().emplaceChild<Check>();
    on->setDefaultSkin(std::make_unique<Quad>(40, 24, 0xBBBBBB));
    on->setDefaultSelectedSkin(std::make_unique<Quad>(40, 24, 0x53B848));
    on->setSelected(true);
    on->setPosition(60, 100);
    h.step();
    // Pixel coordinates are twice the stage's: 228, 24 is stage point 114, 12, just inside the
    // button at 112, 10.
    EXPECT_EQ(h.pixel(228, 24) & 0xFFFFFFu, kNormal) << "up, before the finger";

    h.touchBegan(1, 130, 25);
    h.step();
    ASSERT_EQ(pressed->currentState(), ButtonState::Down);
    // At 2x: a corner of each button's skin, and the middle of each check.
    EXPECT_EQ(h.pixel(24, 24) & 0xFFFFFFu, kNormal);
    EXPECT_EQ(h.pixel(228, 24) & 0xFFFFFFu, kPressed);
    EXPECT_EQ(h.pixel(432, 24) & 0xFFFFFFu, kPressed) << "selected shows pressed in every state";
    // Pixel 60, 224 is stage point 30, 112, the middle of a 40 x 24 check placed at 10, 100.
    EXPECT_EQ(h.pixel(60, 224) & 0xFFFFFFu, 0xBBBBBBu);
    EXPECT_EQ(h.pixel(160, 224) & 0xFFFFFFu, 0x53B848u);

    h.touchEnded(1, 500, 500);
    h.step();
    EXPECT_EQ(h.pixel(228, 24) & 0xFFFFFFu, kNormal) << "released outside: up again";
}

} // namespace
} // namespace kwibo::platform
