// Upright quads go to the software renderer as direct copies: the pixels
// must be those the same quads drew as geometry.
#include "harness/HeadlessHarness.h"
#include "harness/PatternTexture.h"
#include "platform/display/Image.h"
#include "platform/display/NineSliceImage.h"
#include "platform/display/Quad.h"
#include "platform/display/RenderContext.h"
#include "platform/display/RenderSupport.h"
#include "platform/display/Texture.h"
#include "platform/display/TiledImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace kwibo::platform {
namespace {

// The outcome of one draw: a copy of the pixels and the counters, which outlive the RenderSupport
// that made them.
struct Frame {
    Bitmap pixels;
    std::uint64_t drawCalls = 0;
    std::uint64_t quads = 0;
};

Frame draw(HeadlessHarness& h, bool direct)
{
    Frame f;
    {
        // A fresh RenderSupport for each draw starts its counters anew. The switch is set before
        // anything is rendered, and flush() comes before the counters are read, so that quads
        // still waiting in a batch are included.
        RenderSupport support(h.framework().renderContext(), h.stage().contentScaleFactor());
        support.setDirectCopies(direct);
        h.stage().renderFrame(support);
        support.flush();
        f.drawCalls = support.drawCalls();
        f.quads = support.quads();
    }
    f.pixels = h.lastFrame();
    return f;
}

// The largest difference of one channel between two frames, and where.
struct Difference {
    int most = 0;
    int x = -1;
    int y = -1;
};

// Walks the size of a, so b must be at least as large. Equal frames give most 0 and the place -1,
// -1.
Difference compare(const Bitmap& a, const Bitmap& b)
{
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const std::uint32_t p = a.getPixel32(x, y);
            const std::uint32_t q = b.getPixel32(x, y);
            // Takes the four 8-bit channels one by one. For 0xFF102030 against 0xFF112030 only
            // shift 16 differs, by 1.
            for (int shift = 0; shift < 32; shift += 8) {
                const int diff =
                    std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
                // Strictly greater, so the place kept is the first one, row by row, where the
                // largest difference occurs.
                if (diff > d.most) {
                    d = {diff, x, y};
                }
            }
        }
    }
    return d;
}

// Neighbouring cells alternate between an opaque and a half-transparent colour, so both sampling
// at the wrong place and wrong blending change the result.
std::uint32_t checker(int x, int y)
{
    return ((x + y) % 2 != 0) ? 0xFFE03040 : 0x8020A0F0;
}

// Everything the app draws upright: images at whole and fractional places
// and scales, tints and alphas, sub-textures, fills, nine-slices and tiles;
// and a turned image, which stays geometry.
void buildScene(Stage& stage, float assetScale)
{
    auto tex = PatternTexture::make(8, 8, assetScale, checker);
    // The region starts at 1.5 and ends at 5.5, so at asset scale 1 its edges cut through texels.
    auto sub = Texture::fromTexture(tex, Rectangle{1.5f, 2, 4, 3.5f});
    int i = 0;
    // Sixteen images in a grid: each row has one scale and each column one offset. For i = 5 this
    // gives row 1, column 1: scale 1.5, offset 0.25, place 14.25, 14.25, the sub-texture, full
    // alpha and the green tint.
    for (float scale : {1.0f, 1.5f, 0.75f, 2.25f}) {
        for (float offset : {0.0f, 0.25f, 0.5f, 0.8f}) {
            auto* img = stage.emplaceChild<Image>((i % 2 == 0) ? tex : sub);
            // NOLINTNEXTLINE(bugprone-integer-division): four images to a row
            img->setPosition(static_cast<float>((i % 4) * 14) + offset, static_cast<float>((i / 4) * 14) + offset);
            img->setScale(scale);
            // The steps of 3 and 5 mix the cases: i = 3 is only faded, i = 5 only tinted, and i =
            // 0 and 15 are both.
            img->setAlpha(i % 3 == 0 ? 0.6f : 1.0f);
            img->setColor(i % 5 == 0 ? 0x80FF80 : 0xFFFFFF);
            ++i;
        }
    }
    auto* fill = stage.emplaceChild<Quad>(10.3f, 7.7f, 0x336699);
    fill->setPosition(60.4f, 3.3f);
    fill->setAlpha(0.7f);
    auto* box = stage.emplaceChild<NineSliceImage>(PatternTexture::nineSlice(assetScale), Rectangle{3, 3, 6, 6});
    box->setSize(23.5f, 17.25f);
    box->setPosition(58.5f, 14.5f);
    auto* tiles = stage.emplaceChild<TiledImage>(tex, 19.5f, 13.25f);
    tiles->setPosition(57.75f, 35.5f);
    // The one object that can't be copied directly; it checks that both ways of drawing can mix in
    // one frame.
    auto* turned = stage.emplaceChild<Image>(tex);
    turned->setPosition(70, 55);
    turned->setRotation(30);
}

TEST(DirectCopyTest, DrawsThePixelsGeometryDrew)
{
    struct Case {
        float contentScale;
        float assetScale;
    };
    // Covers assets that match the content scale, where texels meet pixels one to one, and assets
    // that must be shrunk (2 on 1.5) or enlarged (1 on 2).
    for (const auto& c : {Case{1.0f, 1.0f}, Case{1.5f, 1.5f}, Case{2.0f, 2.0f}, Case{1.5f, 2.0f}, Case{2.0f, 1.0f}}) {
        HeadlessHarness::Options o;
        // The frame keeps 96 by 72 points at each scale; at 1.5 that is 144 by 108 pixels.
        o.pixelWidth = static_cast<int>(96 * c.contentScale);
        o.pixelHeight = static_cast<int>(72 * c.contentScale);
        o.contentScale = c.contentScale;
        o.stageColor = 0x102030;
        HeadlessHarness h(o);
        buildScene(h.stage(), c.assetScale);
        h.step();
        ASSERT_TRUE(h.framework().renderContext().isSoftware());

        // Both draws use the same harness and unchanged stage, so the switch is the only
        // difference between them.
        const Frame geometry = draw(h, false);
        const Frame direct = draw(h, true);
        const std::string where =
            "content " + std::to_string(c.contentScale) + ", assets " + std::to_string(c.assetScale);
        const Difference d = compare(geometry.pixels, direct.pixels);
        // One step per channel is allowed, for the two paths may round differently.
        EXPECT_LE(d.most, 1) << where << ": at " << d.x << ", " << d.y;
        // The same quads must reach the renderer either way; only their grouping into calls
        // differs, as geometry can batch several quads and a direct copy stands alone.
        EXPECT_EQ(direct.quads, geometry.quads) << where;
        EXPECT_GT(direct.drawCalls, geometry.drawCalls) << where << ": one call per upright quad";
        // The framework's own frame takes the direct path.
        EXPECT_EQ(compare(h.lastFrame(), direct.pixels).most, 0) << where;
    }
}

TEST(DirectCopyTest, ColourChangesBetweenCopiesOfOneTextureAllShow)
{
    HeadlessHarness::Options o;
    o.pixelWidth = 40;
    o.pixelHeight = 10;
    o.contentScale = 1;
    HeadlessHarness h(o);
    auto white = Texture::fromColor(10, 10, 0xFFFFFFFF);
    // The repeated red followed by two changes checks both that an unchanged tint is kept and that
    // a changed one is applied; the closing white must undo the green.
    const std::uint32_t tints[] = {0xFF0000, 0xFF0000, 0x00FF00, 0xFFFFFF};
    for (int i = 0; i < 4; ++i) {
        auto* img = h.stage().emplaceChild<Image>(white);
        img->setX(static_cast<float>(i * 10));
        img->setColor(tints[i]);
    }
    h.step();
    for (int i = 0; i < 4; ++i) {
        // Samples the middle of each 10-pixel image. White multiplied by the tint is the tint
        // itself, with full alpha.
        EXPECT_EQ(h.pixel(i * 10 + 5, 5), 0xFF000000u | tints[i]) << i;
    }
    // A turned copy in between goes as geometry; the next copy still gets its own tint.
    auto* turned = h.stage().addChildAt(std::make_unique<Image>(white), 2);
    // Turned about its top-left corner at 30, 20, the image lies below the 10-pixel-high frame. It
    // shows nothing but still comes between the second red image and the green one in drawing
    // order.
    turned->setRotation(90);
    turned->setPosition(30, 20);
    turned->setColor(0x0000FF);
    h.step();
    EXPECT_EQ(h.pixel(25, 5), 0xFF00FF00u);
    EXPECT_EQ(h.pixel(35, 5), 0xFFFFFFFFu);
}

} // namespace
} // namespace kwibo::platform
