/*
 * Checks the framework around the stage: when its clocks run, when a frame is drawn, how the
 * native layer lies over the stage, and how creation treats its options. Most tests drive it
 * through the headless harness, which steps time by hand; the last two create a DisplayFramework
 * directly. The number of frames drawn is the main evidence, so tests note it before a phase and
 * compare afterwards.
 */
#include "harness/HeadlessHarness.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/NativeBitmap.h"
#include "platform/display/NativeShape.h"
#include "platform/display/Quad.h"

#include <gtest/gtest.h>

namespace kwibo::platform {
namespace {

TEST(FrameworkTest, ContextCreatedOnceThenStartAndStopGateTheClocks)
{
    HeadlessHarness::Options o;
    o.pixelWidth = 32;
    o.pixelHeight = 32;
    o.contentScale = 1.0f;
    // Left unstarted, so that the contextCreated handler below is what starts it.
    o.start = false;
    HeadlessHarness h(o);
    int created = 0;
    h.framework().contextCreated().add([&] {
        ++created;
        h.framework().start();
    });
    int delayed = 0;
    // Queued before the framework runs; it comes due only once the handler has started the clocks.
    h.frameClock().delayCall(0.1, [&] { ++delayed; });
    h.step(0.05);
    EXPECT_EQ(created, 1);
    EXPECT_TRUE(h.framework().isStarted());
    h.advance(0.2);
    EXPECT_EQ(delayed, 1);
    EXPECT_GE(h.framesDrawn(), 1u);

    h.framework().stop();
    h.frameClock().delayCall(0.1, [&] { ++delayed; });
    // Gives the stage something new to draw, so the unchanged frame count below shows that stop()
    // holds drawing back, not that there was nothing to draw.
    h.stage().emplaceChild<Quad>(4, 4);
    const auto drawn = h.framesDrawn();
    h.advance(1.0);
    // A full second passed, but the stopped clock did not count it towards the 0.1 second delay.
    // After the restart 0.2 seconds are enough.
    EXPECT_EQ(delayed, 1);
    EXPECT_EQ(h.framesDrawn(), drawn);
    h.framework().start();
    h.advance(0.2);
    EXPECT_EQ(delayed, 2);
    EXPECT_EQ(created, 1);
}

TEST(FrameworkTest, WithDrawingOffFramesRunButOnlyAnExplicitRenderDraws)
{
    HeadlessHarness::Options o;
    o.pixelWidth = 16;
    o.pixelHeight = 16;
    o.contentScale = 1.0f;
    HeadlessHarness h(o);
    h.step();
    auto* quad = h.stage().emplaceChild<Quad>(16, 16, 0x0000FF);
    int enterFrames = 0;
    quad->addEventListener("enterFrame", [&](Event&) {
        ++enterFrames;
        // Shown after even frames and hidden after odd ones, so the pixel tells which frame was
        // drawn: blue after the tenth, black after the eleventh.
        quad->setVisible(enterFrames % 2 == 0);
    });
    h.framework().setDrawing(false);
    const auto drawn = h.framesDrawn();
    h.advance(10 * HeadlessHarness::kFrame);
    EXPECT_EQ(enterFrames, 10) << "the frames still run";
    EXPECT_EQ(h.framesDrawn(), drawn) << "but draw nothing";
    // Draws without running another frame, so the listener is not called and the quad is still
    // visible from frame 10.
    h.renderNow();
    EXPECT_EQ(h.framesDrawn(), drawn + 1);
    EXPECT_EQ(h.pixel(8, 8) & 0xFFFFFF, 0x0000FFu) << "what the last frame left";
    h.framework().setDrawing(true);
    h.step();
    // Switching drawing on and stepping runs frame 11, which hides the quad and draws once more.
    EXPECT_EQ(h.framesDrawn(), drawn + 2);
    EXPECT_EQ(h.pixel(8, 8) & 0xFFFFFF, 0x000000u);
}

TEST(FrameworkTest, NativeLayerDrawsAboveTheStageInPixelsAndTweens)
{
    HeadlessHarness::Options o;
    o.pixelWidth = 40;
    o.pixelHeight = 40;
    o.contentScale = 2.0f;
    HeadlessHarness h(o);
    // 20 points at content scale 2 cover all 40 pixels, while the native shape needs 40 because
    // its layer is measured in pixels.
    h.stage().emplaceChild<Quad>(20, 20, 0xFF0000);
    auto* grey = h.framework().nativeLayer().addChild(std::make_unique<NativeShape>(40, 40, 0xE2E0D3));
    Bitmap logo(4, 4, false, 0xFF0000FF);
    auto* bmp = h.framework().nativeLayer().addChild(std::make_unique<NativeBitmap>(logo, true));
    bmp->setScale(2);
    bmp->setPosition(10, 10);
    h.step();
    EXPECT_EQ(h.pixel(1, 1), 0xFFE2E0D3u);
    // The 4-pixel bitmap at scale 2 covers pixels 10 to 17, so this is its last corner; width()
    // below includes the scale.
    EXPECT_EQ(h.pixel(17, 17), 0xFF0000FFu);
    EXPECT_FLOAT_EQ(bmp->width(), 8.0f);

    // Removes the tween's own target as it completes.
    h.tweens().to(*grey, 0.5, {TweenProperty::of(*grey, "alpha", &NativeShape::alpha, &NativeShape::setAlpha, 0.0)},
                  {.onComplete = [&h, grey] { h.framework().nativeLayer().removeChild(grey); }});
    h.advance(0.6);
    // Only the bitmap is left, and the red quad of the stage shows where the shape was.
    EXPECT_EQ(h.framework().nativeLayer().numChildren(), 1);
    EXPECT_EQ(h.pixel(1, 1), 0xFFFF0000u);
    EXPECT_FALSE(h.framework().nativeLayer().removeChild(grey));
}

TEST(FrameworkTest, AWindowOnTheDummyDriverRendersWithTheSoftwareFallback)
{
    DisplayFrameworkOptions options;
    options.width = 64;
    options.height = 96;
    auto created = DisplayFramework::create(options);
    if (!created) {
        GTEST_SKIP() << "no video driver: " << created.error();
    }
    DisplayFramework& f = *created.value();
    EXPECT_EQ(f.screenWidth(), 64);
    // 32 by 48 points shown in a 64 by 96 viewport give a content scale of 2.
    f.configureStage(32, 48, Rectangle{0, 0, 64, 96});
    EXPECT_FLOAT_EQ(f.stage().contentScaleFactor(), 2.0f);
    f.start();
    f.stage().emplaceChild<Quad>(10, 10, 0xFF0000);
    // The first step has a new stage to draw; the second finds nothing changed and reports that it
    // drew nothing.
    EXPECT_TRUE(f.renderStep(0.016));
    EXPECT_FALSE(f.renderStep(0.016));
    EXPECT_EQ(f.framesDrawn(), 1u);
}

TEST(FrameworkTest, BadOptionsAreReplacedWithTheDefaults)
{
    DisplayFrameworkOptions options;
    // Only the width is bad. The height was never set, so 960 is the default as well.
    options.width = -5;
    options.headless = true;
    auto created = DisplayFramework::create(options);
    ASSERT_TRUE(created) << created.error();
    EXPECT_EQ(created.value()->screenWidth(), 640);
    EXPECT_EQ(created.value()->screenHeight(), 960);
}

} // namespace
} // namespace kwibo::platform
