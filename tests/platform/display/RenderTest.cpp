/*
 * Reads back pixels from headless frames to check geometry, blending, textures, nine-slices and
 * tiles, and checks that frames are drawn only when something changed. Most tests follow one path:
 * build a stage, call step() to draw it, then compare single pixels chosen just inside and just
 * outside an expected edge. Objects are placed in points but pixels are read in pixels, so
 * expected places are multiplied by the content scale. The later tests cover uploads after a
 * device reset, the alpha rules of Bitmap and saving a frame as PNG.
 */
#include "DisplayTestSupport.h"

#include "harness/HeadlessHarness.h"
#include "harness/PatternTexture.h"
#include "loopback/TempDirectory.h"
#include "platform/display/Bitmap.h"
#include "platform/display/EventType.h"
#include "platform/display/Image.h"
#include "platform/display/NineSliceImage.h"
#include "platform/display/Quad.h"
#include "platform/display/RenderContext.h"
#include "platform/display/Texture.h"
#include "platform/display/TiledImage.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace kwibo::platform {
namespace {

// Colours are 0xAARRGGBB. Quads and tints take the lower 24 bits, while pixels are read back with
// alpha. kBlack doubles as the untouched background of a stage with no colour set.
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;

// The width and height are pixels, not points; a test that wants the same stage at several scales
// must multiply them itself.
HeadlessHarness::Options scaled(float s, int w = 64, int h = 64)
{
    HeadlessHarness::Options o;
    o.pixelWidth = w;
    o.pixelHeight = h;
    o.contentScale = s;
    return o;
}

TEST(RenderTest, QuadsFillTheirPixelsAtTheContentScale)
{
    HeadlessHarness h(scaled(2));
    auto* q = h.stage().emplaceChild<Quad>(10, 5, 0xFF0000);
    q->setPosition(2, 1);
    h.step();
    // Points (2,1)-(12,6) are pixels (4,2)-(24,12).
    EXPECT_EQ(h.pixel(4, 2), kRed);
    // The far edges are exclusive: 23, 11 is the last pixel filled, and 24 and 12 are already
    // outside.
    EXPECT_EQ(h.pixel(23, 11), kRed);
    EXPECT_EQ(h.pixel(24, 11), kBlack);
    EXPECT_EQ(h.pixel(23, 12), kBlack);
    EXPECT_EQ(h.pixel(3, 2), kBlack);
}

TEST(RenderTest, RotationTurnsClockwiseAboutThePivot)
{
    HeadlessHarness h(scaled(1));
    auto* q = h.stage().emplaceChild<Quad>(20, 4, 0xFF0000);
    // The pivot is the middle of the bar's short left side, so the turned bar covers x 30 to 34
    // and y 32 to 52.
    q->setPivotX(0);
    q->setPivotY(2);
    q->setPosition(32, 32);
    q->setRotation(90); // the bar now points down from (32, 32)
    h.step();
    EXPECT_EQ(h.pixel(31, 40), kRed);
    EXPECT_EQ(h.pixel(32, 50), kRed);
    // This pixel would be red if the bar had not turned, and the next one if it had turned the
    // other way.
    EXPECT_EQ(h.pixel(40, 33), kBlack);
    EXPECT_EQ(h.pixel(31, 28), kBlack);
}

TEST(RenderTest, AlphaBlendsOverWhatIsBelow)
{
    HeadlessHarness h(scaled(1));
    h.stage().emplaceChild<Quad>(10, 10, 0xFFFFFF);
    auto* box = h.stage().emplaceChild<DisplayObjectContainer>();
    box->setAlpha(0.5f);
    box->emplaceChild<Quad>(10, 10, 0x000000)->setAlpha(0.5f); // 25% black
    h.step();
    const std::uint32_t p = h.pixel(5, 5);
    // The alphas multiply to 0.25, which leaves 0.75 of the white: 255 * 0.75 is about 191. The
    // margin of 2 allows for rounding.
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 191, 2);
    // A quad of alpha 0 draws nothing.
    box->setAlpha(0.0f);
    // The inner quad keeps its own 0.5; the container's 0 alone makes the product 0.
    h.step();
    EXPECT_EQ(h.pixel(5, 5), kWhite);
}

TEST(RenderTest, TexturesMapPointsToTheirOwnScale)
{
    // A 2x texture of 4 x 4 points drawn on a 1x stage shows at 4 x 4 pixels.
    HeadlessHarness h(scaled(1));
    auto tex = PatternTexture::make(4, 4, 2.0f, [](int x, int) { return x < 2 ? kRed : kBlue; });
    // 4 points at 2 pixels per point.
    EXPECT_EQ(tex->nativeWidth(), 8);
    auto* img = h.stage().emplaceChild<Image>(tex);
    img->setPosition(10, 10);
    h.step();
    EXPECT_EQ(h.pixel(10, 10), kRed);
    EXPECT_EQ(h.pixel(13, 13), kBlue);
    EXPECT_EQ(h.pixel(14, 13), kBlack);
    // A sub-texture shows its region only.
    img->setTexture(Texture::fromTexture(tex, Rectangle{2, 0, 2, 4}));
    h.step();
    EXPECT_EQ(h.pixel(10, 10), kBlue);
    EXPECT_EQ(h.pixel(12, 10), kBlack);
    // A disposed texture draws nothing and frees its pixels.
    tex->dispose();
    // The image holds the sub-texture, not tex itself, so disposing the parent must show through
    // it.
    EXPECT_TRUE(img->texture()->disposed());
    // Asks for a new frame, so that the pixel read below comes from a draw made after the
    // disposal.
    img->setRequiresRedraw();
    h.step();
    EXPECT_EQ(h.pixel(10, 10), kBlack);
}

// The 12 x 12 frame texture (3-point frame) sized to 40 x 20 at (10, 10).
TEST(RenderTest, NineSliceKeepsCornersAndStretchesEdgesAndCentre)
{
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        // The frame grows with the scale, so the stage stays 64 points wide and the same points
        // can be tested at both scales.
        HeadlessHarness h(scaled(scale, static_cast<int>(64 * scale), static_cast<int>(64 * scale)));
        auto* n = h.stage().emplaceChild<NineSliceImage>(PatternTexture::nineSlice(scale), Rectangle{3, 3, 6, 6});
        n->setPosition(10, 10);
        n->setSize(40, 20);
        h.step();
        // Turns a point into the pixel that holds it, cutting off the fraction. With 46.5 this is
        // 46 at scale 1 and 93 at scale 2, the last pixel before the corner at 47 in both cases.
        auto at = [&](float x, float y) { return h.pixel(static_cast<int>(x * scale), static_cast<int>(y * scale)); };
        EXPECT_EQ(at(10, 10), kBlue); // top-left corner
        EXPECT_EQ(at(12.5f, 12.5f), kBlue);
        EXPECT_EQ(at(13, 10), kGreen);    // top edge starts after 3 points
        EXPECT_EQ(at(46.5f, 10), kGreen); // ...and ends 3 points before the right
        EXPECT_EQ(at(47, 10), kBlue);     // top-right corner
        EXPECT_EQ(at(49.5f, 29.5f), kBlue);
        EXPECT_EQ(at(10, 20), kRed);      // left edge
        EXPECT_EQ(at(30, 20), kWhite);    // centre
        EXPECT_EQ(at(30, 29.5f), kGreen); // bottom edge
        EXPECT_EQ(at(50, 20), kBlack);    // outside
        EXPECT_EQ(at(30, 30), kBlack);
    }
}

// At scale 1.5 a one-point centre is 1.5 pixels and the parts' edges fall
// between pixels: the stretched centre must still show, and the parts must
// meet without a hairline of the background between them.
TEST(RenderTest, NineSliceAtScaleOneAndAHalfShowsAOnePointCentreWithoutGaps)
{
    // 6 x 6 points (9 x 9 pixels): a 3-point frame, a 1-point centre, a 2-point end.
    auto texture = PatternTexture::make(6, 6, 1.5f, [](int x, int y) -> std::uint32_t {
        // Column 3 is the only centre column and row 3 the only centre row, so each kind of part
        // has its own colour and none is black.
        const bool edgeX = x != 3;
        const bool edgeY = y != 3;
        if (edgeX && edgeY) {
            return 0xFF0000FF;
        }
        if (edgeX) {
            return 0xFFFF0000;
        }
        return edgeY ? 0xFF00FF00 : 0xFFFFFFFF;
    });
    // Three starts that fall differently on the pixel grid: 15, 15.45 and 15.75 pixels.
    for (float x : {10.0f, 10.3f, 10.5f}) {
        SCOPED_TRACE(x);
        HeadlessHarness h(scaled(1.5f, 96, 96));
        auto* n = h.stage().emplaceChild<NineSliceImage>(texture, Rectangle{3, 3, 1, 1});
        n->setPosition(x, 10);
        n->setSize(41, 21);
        h.step();
        // The sides are rounded to whole pixels as drawn: the left is 15, 15 and 16 for the three
        // starts, and the right is 77 for all of them.
        const int left = static_cast<int>(std::round(x * 1.5f));
        const int right = static_cast<int>(std::round((x + 41) * 1.5f));
        // The box runs from pixel 15 to 46.5 vertically; the outermost rows are left out, as only
        // the joints inside matter here.
        for (int py = 16; py < 45; ++py) {
            for (int px = left; px < right; ++px) {
                // The background is the only black there is, so a black pixel within the box is a
                // gap between parts.
                ASSERT_NE(h.pixel(px, py), kBlack) << "a gap at pixel " << px << ", " << py;
            }
        }
        EXPECT_EQ(h.pixel(50, 30), kWhite) << "the stretched centre";
        EXPECT_EQ(h.pixel(left + 1, 30), kRed) << "the left edge";
        EXPECT_EQ(h.pixel(50, 16), kGreen) << "the top edge";
    }
}

TEST(RenderTest, NineSliceNarrowerThanItsCornersShrinksThem)
{
    HeadlessHarness h(scaled(1));
    auto* n = h.stage().emplaceChild<NineSliceImage>(PatternTexture::nineSlice(), Rectangle{3, 3, 6, 6});
    // The two 3-point corners need 6 points but get 4, so they share the width and no middle
    // column is left. The height of 12 still leaves 6 points between the corners, which is why the
    // left edge shows at 1, 6.
    n->setSize(4, 12);
    h.step();
    EXPECT_EQ(h.pixel(0, 0), kBlue);
    EXPECT_EQ(h.pixel(3, 0), kBlue);
    EXPECT_EQ(h.pixel(4, 0), kBlack);
    EXPECT_EQ(h.pixel(1, 6), kRed);
}

TEST(RenderTest, TiledImageRepeatsFromTheTopLeftAndCutsAtTheEdges)
{
    HeadlessHarness h(scaled(1));
    // 4 x 4: the left column red, the rest blue.
    auto tex = PatternTexture::make(4, 4, 1.0f, [](int x, int) { return x == 0 ? kRed : kBlue; });
    // The rectangle gives both place and size; setPosition() then replaces 40, 50 and leaves the
    // 10 by 6 size alone.
    auto* t = h.stage().emplaceChild<TiledImage>(tex, Rectangle{40, 50, 10, 6});
    t->setPosition(5, 5);
    EXPECT_FLOAT_EQ(t->x(), 5.0f);
    EXPECT_FLOAT_EQ(t->width(), 10.0f);
    h.step();
    EXPECT_EQ(h.pixel(5, 5), kRed);
    EXPECT_EQ(h.pixel(6, 5), kBlue);
    EXPECT_EQ(h.pixel(9, 5), kRed);   // second copy
    // Copies start at x 5, 9 and 13, and the image ends at 15, so the third shows its red column
    // and one blue one.
    EXPECT_EQ(h.pixel(13, 10), kRed); // third copy, cut after 2 columns
    EXPECT_EQ(h.pixel(14, 10), kBlue);
    EXPECT_EQ(h.pixel(15, 10), kBlack);
    EXPECT_EQ(h.pixel(14, 11), kBlack); // cut after 6 rows
}

TEST(RenderTest, SolidTilesCostOneQuadAndKeepTheirAlpha)
{
    HeadlessHarness h(scaled(1));
    // Black at partial alpha would not show on the black default, so the background is made white.
    h.stage().setColor(0xFFFFFF);
    // 0xAA000000 with alpha: black at 0xAA; the same word opaque: black.
    auto* overlay = h.stage().emplaceChild<TiledImage>(Texture::fromColor(8, 8, 0xAA000000, true), 30, 30);
    auto* opaque = h.stage().emplaceChild<TiledImage>(Texture::fromColor(8, 8, 0xAA000000, false), 30, 30);
    opaque->setX(32);
    h.step();
    // Black at alpha 0xAA lets 255 - 170 = 85 of the white through.
    EXPECT_NEAR(static_cast<int>(h.pixel(10, 10) & 0xFF), 0xFF - 0xAA, 2);
    EXPECT_EQ(h.pixel(40, 10), kBlack);
    EXPECT_TRUE(overlay->texture()->uniformColor().has_value());
}

TEST(RenderTest, NothingIsDrawnWhileNothingChanges)
{
    HeadlessHarness h(scaled(1));
    auto* q = h.stage().emplaceChild<Quad>(10, 10, 0xFF0000);
    h.step();
    const auto drawn = h.framesDrawn();
    h.advance(2.0);
    EXPECT_EQ(h.framesDrawn(), drawn);
    // No value means that no work is planned at all, so the loop can sleep until something outside
    // wakes it.
    EXPECT_EQ(h.loop().timeUntilNextWork(), std::nullopt);

    // A property change draws exactly one frame.
    q->setX(1);
    // Zero means work is due at once: the setter itself must have asked for a frame.
    EXPECT_EQ(h.loop().timeUntilNextWork(), 0.0);
    h.advance(1.0);
    EXPECT_EQ(h.framesDrawn(), drawn + 1);

    // A running tween draws every frame, and only while it runs.
    h.tweens().to(*q, 0.5, {TweenProperty::of(*q, "x", &Quad::x, &Quad::setX, 30.0)});
    h.advance(2.0, 0.1);
    // One frame for setX() and five for the tween, 0.5 seconds in steps of 0.1; the remaining 1.5
    // seconds add none.
    EXPECT_EQ(h.framesDrawn(), drawn + 1 + 5);

    // A frame listener keeps frames coming, without drawing when nothing changed.
    int frames = 0;
    auto c = q->addEventListener(EventType::EnterFrame, [&](Event&) { ++frames; });
    EXPECT_EQ(h.loop().timeUntilNextWork(), 0.0);
    h.advance(0.5, 0.1);
    EXPECT_EQ(frames, 5);
    // Still 1 + 5: the five listener frames ran but changed nothing.
    EXPECT_EQ(h.framesDrawn(), drawn + 6);
    c.disconnect();
    // Cutting the connection is enough to let the loop sleep again, without another step in
    // between.
    EXPECT_EQ(h.loop().timeUntilNextWork(), std::nullopt);
}

TEST(RenderTest, EnterFrameGoesOnlyToObjectsOnTheStage)
{
    HeadlessHarness h(scaled(1));
    int on = 0;
    int off = 0;
    auto* q = h.stage().emplaceChild<Quad>(1, 1);
    q->addEventListener(EventType::EnterFrame, [&](Event&) { ++on; });
    Quad loose(1, 1);
    loose.addEventListener(EventType::EnterFrame, [&](Event&) { ++off; });
    h.advance(5 * HeadlessHarness::kFrame);
    EXPECT_EQ(on, 5);
    EXPECT_EQ(off, 0);
}

TEST(RenderTest, TexturesComeBackAfterADeviceReset)
{
    HeadlessHarness h(scaled(1));
    auto tex = PatternTexture::make(4, 4, 1.0f, [](int, int) { return kGreen; });
    h.stage().emplaceChild<Image>(tex);
    int created = 0;
    h.framework().contextCreated().add([&] { ++created; });
    h.step();
    EXPECT_EQ(h.pixel(1, 1), kGreen);
    RenderContext& ctx = h.framework().renderContext();
    // Noted after the first draw, so the texture's first upload is already in it.
    const auto uploads = ctx.uploads();
    SDL_Event e{};
    e.type = SDL_RENDER_DEVICE_RESET;
    h.sendEvent(e);
    // The reset makes the uploaded copies worthless, so they are dropped at once; the next draw
    // uploads again from the pixels the texture still keeps.
    EXPECT_EQ(ctx.liveUploads(), 0u);
    h.step();
    EXPECT_EQ(h.pixel(1, 1), kGreen);
    // One texture is in use, so exactly one new upload is needed.
    EXPECT_EQ(ctx.uploads(), uploads + 1);
    EXPECT_EQ(created, 1); // announced at the first frame, never again
}

TEST(RenderTest, BitmapKeepsAlphaOnlyWhenTransparent)
{
    Bitmap opaque(8, 8, false, 0x12345678);
    // An opaque bitmap replaces the alpha byte with 0xFF on fill and on write: 0x12345678 becomes
    // 0xFF345678.
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF345678u);
    opaque.setPixel32(1, 1, 0x00ABCDEF);
    EXPECT_EQ(opaque.getPixel32(1, 1), 0xFFABCDEFu);
    Bitmap clear(8, 8, true, 0x6E6E6E55);
    // The colour 0x6E is larger than the alpha 0x55 and still reads back unchanged, so the pixels
    // are not stored multiplied by alpha.
    EXPECT_EQ(clear.getPixel32(7, 7), 0x6E6E6E55u);
    clear.fill(0);
    EXPECT_EQ(clear.getPixel32(3, 3), 0u);
    EXPECT_EQ(clear.getPixel32(8, 0), 0u); // outside reads 0
    clear.setPixel32(-1, 0, 5);            // outside writes are ignored
    clear.dispose();
    EXPECT_TRUE(clear.isEmpty());
    Bitmap refused(0, 5);
    EXPECT_TRUE(refused.isEmpty());
    // 10,000,000,000 pixels would need about 40 GB at four bytes each; the size is refused and
    // leaves an empty bitmap.
    Bitmap huge(100000, 100000);
    EXPECT_TRUE(huge.isEmpty());
    // An empty bitmap gives a texture object that is already disposed, not a null pointer.
    auto fromEmpty = Texture::fromBitmap(Bitmap{});
    EXPECT_TRUE(fromEmpty->disposed());
}

TEST(RenderTest, HarnessFramesCanBeSavedAsPng)
{
    HeadlessHarness h(scaled(1));
    h.stage().emplaceChild<Quad>(10, 10, 0x00FF00);
    h.step();
    const kwibo::loopback::TempDirectory temp;
    const auto path = temp / "frame.png";
    ASSERT_TRUE(h.savePng(path.string()));
    // Loads the file with SDL_image, so the check doesn't depend on the harness reading its own
    // output.
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    const Bitmap back = Bitmap::fromSurface(loaded);
    // The bitmap is still read after the surface is freed, so it must hold its own copy of the
    // pixels.
    SDL_FreeSurface(loaded);
    ASSERT_EQ(back.width(), h.lastFrame().width());
    EXPECT_EQ(back.getPixel32(5, 5), 0xFF00FF00u);
    EXPECT_EQ(back.pixels(), h.lastFrame().pixels());
    // A folder that doesn't exist is reported through the return value.
    EXPECT_FALSE(h.savePng("/no/such/folder/frame.png"));
}

} // namespace
} // namespace kwibo::platform
