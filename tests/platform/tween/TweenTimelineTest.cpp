// The tween engine driven by the frame loop, on the app's own timelines.
#include "platform/time/FrameClock.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/ManualTimeSource.h"
#include "platform/tween/TweenEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace kwibo::platform {
namespace {

struct Sprite : Trackable {
    double x() const { return x_; }
    void setX(double v) { x_ = v; }
    double scale() const { return scale_; }
    void setScale(double v) { scale_ = v; }
    double x_ = 0.0;
    double scale_ = 1.0;
};

class TweenTimelineTest : public ::testing::Test {
protected:
    // Steps of 0.1 s until `seconds` have passed since the start.
    void runUntil(double seconds)
    {
        // The slack absorbs the rounding in the repeated sum of 0.1. Without it a sum a hair below
        // the target, such as 0.9999999999999999 for 1.0, would cause one step too many.
        while (elapsed + 1e-9 < seconds) {
            loop.step(0.1);
            elapsed += 0.1;
        }
    }

    ManualTimeSource time;
    FrameClock frames;
    TweenEngine tweens;
    // Declared after the clocks it refers to, so that it is built last and destroyed first.
    FrameLoop loop{time, frames, tweens};
    double elapsed = 0.0;
};

TEST_F(TweenTimelineTest, PopInThenPulseEndsOnSchedule)
{
    Sprite button;
    button.scale_ = 0.9;
    std::optional<double> doneAt;
    // The callbacks below capture this helper and the sprite by reference, so both have to stay
    // alive until the last tween has completed.
    auto scale = [&](double to) { return TweenProperty::of(button, "scale", &Sprite::scale, &Sprite::setScale, to); };
    tweens.from(button, 0.5, {scale(0.0)},
                {.easing = &Easing::easeOutBounce, .onComplete = [&] {
                     // Created in the advance that reaches 0.5 s and timed from there: the delay
                     // ends at 1.0, and 7 runs of 0.3 s end at 3.1.
                     tweens.to(
                         button, 0.3, {scale(1.0)},
                         {.delay = 0.5, .easing = &Easing::linear, .repeatCount = 7, .yoyo = true, .onComplete = [&] {
                              doneAt = time.now();
                          }});
                 }});
    EXPECT_EQ(button.scale_, 0.0); // shows at scale 0 from the start

    runUntil(0.5);
    EXPECT_EQ(button.scale_, 0.9);
    runUntil(1.2);
    EXPECT_NEAR(button.scale_, 0.9 + 0.1 * 2 / 3, 1e-9); // first pulse run, 0.2 s in
    runUntil(1.6);
    EXPECT_NEAR(button.scale_, 0.9, 1e-9); // back down after the second run
    runUntil(3.0);
    EXPECT_FALSE(doneAt.has_value());
    runUntil(3.1);
    ASSERT_TRUE(doneAt.has_value());
    EXPECT_NEAR(*doneAt, 3.1, 1e-9);
    EXPECT_EQ(button.scale_, 1.0);
    EXPECT_EQ(loop.timeUntilNextWork(), std::nullopt);
}

TEST_F(TweenTimelineTest, ShakeThenReturnStartsFromTheLastShakePosition)
{
    Sprite needle;
    needle.x_ = 138;
    std::optional<double> returnedAt;
    auto x = [&](double to) { return TweenProperty::of(needle, "x", &Sprite::x, &Sprite::setX, to); };
    tweens.to(needle, 0.1, {x(140)}, {.delay = 0.1, .easing = &Easing::easeInOutExpo, .repeatCount = 20});
    // The shake ends at 0.1 + 20 * 0.1 = 2.1, just when this delay ends, so the two tweens meet in
    // one advance.
    tweens.to(needle, 0.1, {x(138)},
              {.delay = 2.1, .easing = &Easing::easeInOutExpo, .onComplete = [&] { returnedAt = time.now(); }});

    runUntil(0.1);
    EXPECT_EQ(needle.x_, 138);
    runUntil(1.0);
    EXPECT_EQ(needle.x_, 140);
    runUntil(2.1);
    // The return reads its start only now and finds 140. Read at creation it would have been 138,
    // and the needle would have jumped back instead of moving.
    EXPECT_EQ(needle.x_, 140);
    EXPECT_TRUE(tweens.isTweening(needle));
    runUntil(2.2);
    EXPECT_EQ(needle.x_, 138);
    ASSERT_TRUE(returnedAt.has_value());
    EXPECT_NEAR(*returnedAt, 2.2, 1e-9);
    EXPECT_FALSE(tweens.isTweening(needle));
}

TEST_F(TweenTimelineTest, FrameClockBuildDelayThenSlideAndIdle)
{
    // A screen builds 0.15 s after its load and slides in over 0.5 s.
    Sprite screen;
    screen.x_ = 320;
    bool slid = false;
    frames.delayCall(screen, 0.15, [&] {
        tweens.to(screen, 0.5, {TweenProperty::of(screen, "x", &Sprite::x, &Sprite::setX, 0)},
                  {.onComplete = [&] { slid = true; }});
    });
    EXPECT_DOUBLE_EQ(*loop.timeUntilNextWork(), 0.15);

    // Sleep as told, then run real frames.
    time.advance(0.15);
    // The frame clock runs before the tween clock, so the tween made by the timer already exists
    // when the tween stage of this frame comes.
    loop.runFrame();
    EXPECT_TRUE(tweens.isTweening(screen));
    EXPECT_EQ(*loop.timeUntilNextWork(), 0.0);
    // The slide needs about 30 frames of 1/60 s; the limit of 40 leaves room for rounding and ends
    // the loop if the tween never completes.
    for (int i = 0; i < 40 && !slid; ++i) {
        time.advance(1.0 / 60.0);
        loop.runFrame();
    }
    EXPECT_TRUE(slid);
    EXPECT_EQ(screen.x_, 0.0);
    EXPECT_EQ(loop.timeUntilNextWork(), std::nullopt);
}

} // namespace
} // namespace kwibo::platform
