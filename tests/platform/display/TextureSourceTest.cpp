// Each texture's pixels are held once: the software renderer's copy is the
// only one, while a renderer that can lose its device gets them back from a
// packed copy or a restorer.
#include "platform/display/TextureSource.h"
#include "harness/HeadlessHarness.h"
#include "harness/PatternTexture.h"
#include "platform/debug/DebugCapture.h"
#include "platform/display/Image.h"
#include "platform/display/PixelRuns.h"
#include "platform/display/RenderContext.h"
#include "platform/display/Texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kwibo::platform {
namespace {

HeadlessHarness::Options small()
{
    HeadlessHarness::Options o;
    o.pixelWidth = 32;
    o.pixelHeight = 32;
    o.contentScale = 1;
    return o;
}

std::uint32_t diagonal(int x, int y)
{
    return x == y ? 0xFFFF0000 : (x < y ? 0xFF00FF00 : 0x800000FF);
}

void resetDevice(HeadlessHarness& h)
{
    SDL_Event e{};
    e.type = SDL_RENDER_DEVICE_RESET;
    h.sendEvent(e);
}

TEST(TextureSourceTest, TheSoftwareRendererHoldsTheOnlyCopyAndHandsItBack)
{
    HeadlessHarness h(small());
    auto tex = PatternTexture::make(8, 8, 1.0f, diagonal);
    const std::vector<std::uint32_t> before = tex->source()->pixels();
    h.stage().emplaceChild<Image>(tex);
    EXPECT_EQ(tex->source()->heldBytes(), 8u * 8u * 4u) << "ours until the first draw";
    h.step();
    const RenderContext& ctx = h.framework().renderContext();
    EXPECT_FALSE(ctx.canLoseDevice());
    EXPECT_EQ(tex->source()->heldBytes(), 0u);
    EXPECT_EQ(ctx.heldBesideBytes(), 0u);
    EXPECT_EQ(ctx.uploadedBytes(), 8u * 8u * 4u);

    // Read back from the renderer: whole, a region, and a region cut at the edge.
    EXPECT_EQ(tex->source()->pixels(), before);
    EXPECT_EQ(tex->source()->pixels(2, 3, 2, 1), (std::vector<std::uint32_t>{0xFF00FF00, 0xFFFF0000}));
    EXPECT_EQ(tex->source()->pixels(7, 7, 5, 5), (std::vector<std::uint32_t>{0xFFFF0000}));
    EXPECT_TRUE(tex->source()->pixels(9, 0, 1, 1).empty());
    auto red = Texture::fromTexture(tex, Rectangle{3, 3, 1, 1});
    auto mixed = Texture::fromTexture(tex, Rectangle{0, 0, 2, 2});
    EXPECT_EQ(red->uniformColor(), 0xFFFF0000u) << "computed from the renderer's copy";
    EXPECT_EQ(mixed->uniformColor(), std::nullopt);

    // A reset takes the pixels back before the renderer's copy goes, and
    // they go up again at the next draw.
    resetDevice(h);
    EXPECT_EQ(tex->source()->pixels(), before);
    h.step();
    EXPECT_EQ(h.pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(tex->source()->heldBytes(), 0u);
    EXPECT_EQ(tex->source()->pixels(), before);
}

TEST(TextureSourceTest, ATextureOutlivingItsRendererKeepsItsPixels)
{
    auto tex = PatternTexture::make(4, 4, 1.0f, diagonal);
    const auto before = tex->source()->pixels();
    {
        HeadlessHarness h(small());
        h.stage().emplaceChild<Image>(tex);
        h.step();
        EXPECT_EQ(tex->source()->heldBytes(), 0u);
    }
    EXPECT_FALSE(tex->source()->uploaded());
    EXPECT_EQ(tex->source()->pixels(), before);
    HeadlessHarness next(small());
    next.stage().emplaceChild<Image>(tex);
    next.step();
    EXPECT_EQ(next.pixel(2, 2), 0xFFFF0000u);
    EXPECT_EQ(next.pixel(0, 3), 0xFF00FF00u);
}

TEST(TextureSourceTest, ARendererThatCanLoseItsDeviceRestoresFromAPackedCopyOrTheRestorer)
{
    HeadlessHarness h(small());
    RenderContext& ctx = h.framework().renderContext();
    ctx.setCanLoseDevice(true);
    // A flat fill packs small; a pattern with a restorer keeps nothing.
    auto flat = Texture::fromColor(16, 8, 0xFF336699);
    auto pattern = PatternTexture::make(8, 8, 1.0f, diagonal);
    const auto patternPixels = pattern->source()->pixels();
    int restores = 0;
    pattern->source()->setRestorer([&] {
        ++restores;
        // NOLINTNEXTLINE(performance-no-automatic-move): a copy on purpose, the restorer may run again
        return patternPixels;
    });
    auto* a = h.stage().emplaceChild<Image>(flat);
    auto* b = h.stage().emplaceChild<Image>(pattern);
    a->setY(16);
    h.step();
    EXPECT_GT(flat->source()->heldBytes(), 0u);
    EXPECT_LT(flat->source()->heldBytes(), 16u * 8u * 4u / 8u);
    EXPECT_EQ(pattern->source()->heldBytes(), 0u);

    // The device goes: nothing can be read back, everything is made again.
    resetDevice(h);
    EXPECT_EQ(ctx.liveUploads(), 0u);
    h.step();
    EXPECT_EQ(restores, 1);
    EXPECT_EQ(h.pixel(3, 20), 0xFF336699u);
    EXPECT_EQ(h.pixel(4, 4), 0xFFFF0000u);
    EXPECT_EQ(h.pixel(0, 5), 0xFF00FF00u);
    EXPECT_EQ(flat->source()->pixels(), std::vector<std::uint32_t>(std::size_t{16} * 8, 0xFF336699u));

    // A restorer that fails leaves a texture that draws nothing, said once.
    pattern->source()->setRestorer([] { return std::vector<std::uint32_t>{}; });
    resetDevice(h);
    DebugCapture capture;
    b->setX(1);
    h.step();
    h.renderNow();
    EXPECT_TRUE(pattern->disposed());
    EXPECT_EQ(
        std::count_if(capture.lines().begin(), capture.lines().end(),
                      [](const std::string& l) { return l.find("could not be made again") != std::string::npos; }),
        1);
    EXPECT_EQ(h.pixel(5, 5), 0xFF000000u);
    EXPECT_EQ(h.pixel(3, 20), 0xFF336699u) << "the others come back";
}

TEST(TextureSourceTest, PackedPixelsComeBackAsTheyWere)
{
    const std::vector<std::vector<std::uint32_t>> cases = {
        {7},
        {1, 1},
        {1, 1, 1},
        {1, 2, 3, 4, 5},
        {5, 5, 5, 5, 6, 7, 7, 8, 8, 8, 9},
        {0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1},
        std::vector<std::uint32_t>(1000, 0xFF00FF00),
    };
    for (const auto& px : cases) {
        const PixelRuns runs(px);
        EXPECT_EQ(runs.size(), px.size());
        EXPECT_EQ(runs.unpack(), px) << px.size() << " pixels";
        EXPECT_LE(runs.bytes(), px.size() * 4 + 8);
    }
    EXPECT_EQ(PixelRuns(std::vector<std::uint32_t>(1000, 3)).bytes(), 8u);
    EXPECT_TRUE(PixelRuns(std::vector<std::uint32_t>{}).empty());
    EXPECT_TRUE(PixelRuns(std::vector<std::uint32_t>{}).unpack().empty());
}

} // namespace
} // namespace kwibo::platform
