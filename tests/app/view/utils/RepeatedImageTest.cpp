#include "app/view/utils/RepeatedImage.h"

#include "harness/HeadlessHarness.h"
#include "platform/display/Bitmap.h"

#include <gtest/gtest.h>

namespace kwibo {
namespace {

using platform::HeadlessHarness;

TEST(RepeatedImageTest, TakesOnlyTheSizeOfItsRectangle)
{
    RepeatedImage image(platform::Texture::fromColor(4, 4, 0xFF112233), {40, 50, 100, 20});
    EXPECT_EQ(image.width(), 100.0f);
    EXPECT_EQ(image.height(), 20.0f);
    EXPECT_EQ(image.x(), 0.0f);
    EXPECT_EQ(image.y(), 0.0f);
}

TEST(RepeatedImageTest, RepeatsTheTextureAtItsOwnSizeCutAtTheEdges)
{
    // 4 x 2 points at scale 2: the left half red, the right half blue.
    platform::Bitmap bitmap(8, 4, false, 0xFFFF0000);
    for (int y = 0; y < 4; ++y) {
        for (int x = 4; x < 8; ++x) {
            bitmap.setPixel32(x, y, 0xFF0000FF);
        }
    }
    HeadlessHarness::Options o;
    o.pixelWidth = 40;
    o.pixelHeight = 20;
    o.contentScale = 2.0f;
    o.stageColor = 0xFFFFFF;
    HeadlessHarness harness(o);
    // 10 x 3 points: two and a half copies across, one and a half down.
    auto* image = harness.stage().emplaceChild<RepeatedImage>(platform::Texture::fromBitmap(bitmap, 2.0f),
                                                              platform::Rectangle{0, 0, 10, 3});
    image->setPosition(2, 2);
    harness.renderNow();
    // In pixels: the image spans x 4..23 and y 4..9.
    EXPECT_EQ(harness.pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(harness.pixel(9, 5) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(harness.pixel(13, 5) & 0xFFFFFF, 0xFF0000u) << "the second copy";
    EXPECT_EQ(harness.pixel(17, 5) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(harness.pixel(21, 8) & 0xFFFFFF, 0xFF0000u) << "the third, cut to half, and the second row";
    EXPECT_EQ(harness.pixel(25, 5) & 0xFFFFFF, 0xFFFFFFu) << "nothing beyond the width";
    EXPECT_EQ(harness.pixel(5, 11) & 0xFFFFFF, 0xFFFFFFu) << "nothing beyond the height";
}

} // namespace
} // namespace kwibo
