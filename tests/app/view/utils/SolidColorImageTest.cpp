/*
 * Draws plain coloured rectangles on a small off-screen stage, reads the pixels back and follows
 * the lifetime of the textures behind them. The drawing cases go through a harness: place the
 * image, render, then sample pixels. The size and ownership cases build the image on its own,
 * without a stage. Lifetimes are watched through weak pointers, which do not keep a texture alive,
 * so an expired one shows that its last owner has gone.
 */
#include "app/view/utils/SolidColorImage.h"

#include "harness/HeadlessHarness.h"
#include "platform/debug/DebugCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kwibo {
namespace {

using platform::HeadlessHarness;

// At content scale 1 a point is one pixel, so the positions given to images can be used unchanged
// as pixel coordinates.
HeadlessHarness::Options whiteStage()
{
    HeadlessHarness::Options o;
    o.pixelWidth = 40;
    o.pixelHeight = 40;
    o.contentScale = 1.0f;
    o.stageColor = 0xFFFFFF;
    return o;
}

// Picks one 8-bit channel: shift 16 gives red, 8 green and 0 blue, so 0x3C686B at shift 8 yields
// 0x68.
int channel(std::uint32_t argb, int shift)
{
    return static_cast<int>((argb >> shift) & 0xFF);
}

TEST(SolidColorImageTest, ColourWithAndWithoutAlpha)
{
    struct Row {
        std::uint32_t color;
        bool transparent;
        // Expected RGB over a white stage.
        int r, g, b;
    };
    const std::vector<Row> rows = {
        // The dialogs' overlay: black at alpha 0xAA; without alpha opaque black.
        {0xAA000000, true, 0x55, 0x55, 0x55},
        {0xAA000000, false, 0, 0, 0},
        // The cells' press highlight: alpha 0x6E over 0x6E6E55.
        {0x6E6E6E55, true, 0xC0, 0xC0, 0xB6},
        {0x3C686B, false, 0x3C, 0x68, 0x6B},
        // A touch blocker: nothing visible.
        {0x00000000, true, 0xFF, 0xFF, 0xFF},
    };
    for (const auto& row : rows) {
        std::ostringstream trace;
        trace << std::hex << "0x" << row.color << (row.transparent ? " with alpha" : " opaque");
        SCOPED_TRACE(trace.str());
        HeadlessHarness harness(whiteStage());
        auto* image = harness.stage().emplaceChild<SolidColorImage>(row.color, 30, 30, row.transparent);
        // The 30 x 30 image now spans 5 to 34 on both axes: (20, 20) lies inside it and (2, 2)
        // outside.
        image->setPosition(5, 5);
        harness.renderNow();
        const std::uint32_t inside = harness.pixel(20, 20);
        // Blending is allowed two steps of rounding. Black at alpha 0xAA leaves 255 * (1 -
        // 170/255) = 85, or 0x55, of the white stage.
        EXPECT_NEAR(channel(inside, 16), row.r, 2);
        EXPECT_NEAR(channel(inside, 8), row.g, 2);
        EXPECT_NEAR(channel(inside, 0), row.b, 2);
        EXPECT_EQ(harness.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu) << "nothing outside its area";

        // One 8 x 8 texture at scale 1, whatever the size drawn.
        ASSERT_TRUE(image->texture());
        EXPECT_EQ(image->texture()->nativeWidth(), 8);
        EXPECT_EQ(image->texture()->nativeHeight(), 8);
        EXPECT_EQ(image->texture()->scale(), 1.0f);
        EXPECT_EQ(image->texture()->transparent(), row.transparent);
        // Invisible or not, it takes the touches on its area.
        EXPECT_EQ(harness.stage().hitTest({20, 20}), image);
    }
}

TEST(SolidColorImageTest, SizesAreWholePoints)
{
    struct Row {
        double width;
        double height;
        float w;
        float h;
    };
    // Fractions are cut, not rounded, so 0.99 becomes 0; negative sizes become 0 and huge ones
    // stop at the largest int.
    const std::vector<Row> rows = {
        {160.7, 2, 160, 2}, {320, 0.99, 320, 0}, {1, 1, 1, 1}, {-5, 10, 0, 10}, {1e12, 3, 2147483647.0f, 3},
    };
    platform::DebugCapture debug;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
        SolidColorImage image(0xFF0000, row.width, row.height);
        EXPECT_EQ(image.width(), row.w);
        EXPECT_EQ(image.height(), row.h);
        EXPECT_EQ(image.x(), 0.0f);
        EXPECT_EQ(image.y(), 0.0f);
    }
    EXPECT_TRUE(debug.lines().empty()) << "a negative size is simply empty";
}

TEST(SolidColorImageTest, ItsTextureGoesWithIt)
{
    // Outlives the inner block, so it can tell whether the image's destruction released the
    // texture.
    std::weak_ptr<platform::Texture> destroyed;
    {
        SolidColorImage image(0x00FF00, 10, 10);
        destroyed = image.texture();
    }
    EXPECT_TRUE(destroyed.expired());

    // Disposed, the pixels are freed at once even while a reference remains.
    SolidColorImage image(0x00FF00, 10, 10);
    platform::TexturePtr kept = image.texture();
    image.dispose();
    EXPECT_TRUE(kept->disposed());
    EXPECT_EQ(image.texture(), nullptr);
    // A second dispose, with the texture already gone, must be harmless.
    image.dispose();
}

TEST(SolidColorImageTest, RebuiltRowsDoNotPileTexturesUp)
{
    HeadlessHarness harness(whiteStage());
    auto* list = harness.stage().emplaceChild<platform::DisplayObjectContainer>();
    std::vector<std::weak_ptr<platform::Texture>> made;
    // Counts textures still owned by someone. The list is captured by reference, so entries added
    // later are counted too.
    const auto live = [&made] {
        std::size_t n = 0;
        for (const auto& t : made) {
            n += t.expired() ? 0 : 1;
        }
        return n;
    };
    const auto uploads = [&harness] { return harness.framework().renderContext().liveUploads(); };
    std::size_t uploadsAfterFirst = 0;
    // Each round makes 4 backgrounds and 4 separators. A leak would raise the live count above 8
    // from the second round on.
    for (int rebuild = 0; rebuild < 50; ++rebuild) {
        // Rows as a screen rebuilds them: a background and a separator each.
        list->disposeChildren();
        for (int row = 0; row < 4; ++row) {
            auto* background = list->emplaceChild<SolidColorImage>(0x70CBD2 + row, 40, 9);
            background->setY(static_cast<float>(row * 10));
            made.push_back(background->texture());
            auto* separator = list->emplaceChild<SolidColorImage>(0x173032, 40, 1);
            separator->setY(static_cast<float>(row * 10 + 9));
            made.push_back(separator->texture());
        }
        harness.renderNow();
        if (rebuild == 0) {
            // The first round sets the baseline, since the count covers the whole render context
            // and not just these rows.
            uploadsAfterFirst = uploads();
        }
        EXPECT_EQ(live(), 8u) << "after rebuild " << rebuild;
        EXPECT_EQ(uploads(), uploadsAfterFirst) << "after rebuild " << rebuild;
    }
    // 50 rounds of 8 textures; proves that the live counts came from a full history.
    EXPECT_EQ(made.size(), 400u);
    list->removeFromParentAndDispose();
    EXPECT_EQ(live(), 0u);
}

} // namespace
} // namespace kwibo
