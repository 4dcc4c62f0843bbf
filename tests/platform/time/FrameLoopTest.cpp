/*
 * Drives a FrameLoop by hand with a manual time source, a real FrameClock and a fake second clock,
 * and checks the order of its stages, the time it hands to the clocks and how long it says it can
 * sleep. Time moves in two ways: step(dt) moves the source itself and runs a frame, while
 * time.advance() followed by runFrame() makes the loop measure the gap. How a measured gap is
 * split depends on the next work the clocks report, which the tests set through the fake. The
 * later tests cover pausing, refused steps and a hook that destroys the loop.
 */
#include "platform/time/FrameLoop.h"

#include "platform/debug/DebugCapture.h"
#include "platform/time/FrameClock.h"
#include "platform/time/ManualTimeSource.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace kwibo::platform {
namespace {

// Stands in for the tween engine: says when it has work, records its steps.
class FakeClock : public Clock {
public:
    void advanceTime(double seconds) override
    {
        steps.push_back(seconds);
        if (onAdvance) {
            onAdvance();
        }
    }
    // The fake does not count this down, so a value stays in force until the test changes it.
    std::optional<double> secondsUntilNextWork() const override { return next; }

    std::optional<double> next;
    std::vector<double> steps;
    std::function<void()> onAdvance;
};

class FrameLoopTest : public ::testing::Test {
protected:
    // The loop keeps using the three objects it is given, so they are declared before it: built
    // first, destroyed last.
    FrameLoopTest() : loop(time, frames, tweens) {}

    // A start other than zero shows that the first gap is measured from when the loop was made,
    // not from time 0.
    ManualTimeSource time{100.0};
    FrameClock frames;
    FakeClock tweens;
    FrameLoop loop;
    std::vector<std::string> log;
};

TEST_F(FrameLoopTest, OneFrameRunsTheStagesInOrderWithTheSameStep)
{
    std::vector<double> frameSteps;
    loop.onInput().add([&] { log.push_back("input"); });
    loop.onNetworkPoll().add([&] { log.push_back("network"); });
    frames.onFrame().add([&](double dt) {
        log.push_back("frame clock");
        frameSteps.push_back(dt);
    });
    tweens.onAdvance = [&] { log.push_back("tween clock"); };
    loop.onRender().add([&] { log.push_back("render"); });

    loop.step(0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"input", "network", "frame clock", "tween clock", "render"}));
    EXPECT_EQ(frameSteps, (std::vector<double>{0.016}));
    EXPECT_EQ(tweens.steps, (std::vector<double>{0.016}));
    EXPECT_DOUBLE_EQ(time.now(), 100.016);
    EXPECT_EQ(loop.frameCount(), 1u);
}

TEST_F(FrameLoopTest, RunFrameMeasuresTheDeltaFromTheLastFrame)
{
    tweens.next = 0.0; // animating
    // The explicit step also moves the mark for the next measurement: the source is at 100.5
    // afterwards, so runFrame() at 100.52 sees 0.02.
    loop.step(0.5);
    time.advance(0.02);
    loop.runFrame();
    time.advance(0.03);
    loop.runFrame();
    ASSERT_EQ(tweens.steps.size(), 3u);
    EXPECT_NEAR(tweens.steps[1], 0.02, 1e-9);
    EXPECT_NEAR(tweens.steps[2], 0.03, 1e-9);
    EXPECT_NEAR(frames.elapsed(), 0.55, 1e-9);
}

TEST_F(FrameLoopTest, AStallDoesNotMakeRunningAnimationsJump)
{
    // Work due at once means none of the 5 s was idle, so the whole gap counts as one late frame
    // and is cut to the maximum.
    tweens.next = 0.0;
    time.advance(5.0);
    loop.runFrame();
    EXPECT_EQ(tweens.steps, (std::vector<double>{FrameLoop::kMaxFrameSeconds}));
    EXPECT_DOUBLE_EQ(loop.lastFrameSeconds(), FrameLoop::kMaxFrameSeconds);
}

TEST_F(FrameLoopTest, SleepingUntilATimerFiresItInsideTheFrameAfterInput)
{
    frames.delayCall(2.0, [&] { log.push_back("timer"); });
    loop.onInput().add([&] { log.push_back("input"); });
    ASSERT_TRUE(loop.timeUntilNextWork().has_value());
    EXPECT_DOUBLE_EQ(*loop.timeUntilNextWork(), 2.0);

    time.advance(*loop.timeUntilNextWork());
    loop.runFrame();
    // Time slept through is caught up before input, but it has to stop short of the deadline, or
    // the timer would be logged first.
    EXPECT_EQ(log, (std::vector<std::string>{"input", "timer"}));
    // The 2 s are not clamped, because nothing was running while they passed.
    EXPECT_DOUBLE_EQ(loop.lastFrameSeconds(), 2.0);
    EXPECT_EQ(loop.timeUntilNextWork(), std::nullopt);
}

TEST_F(FrameLoopTest, WorkStartedByTheWakingInputIsNotAdvancedByTheIdleGap)
{
    // Idle for 10 s, then a tap starts an animation: the idle part is caught
    // up before input, so the new work sees only the frame's own time.
    bool tapped = false;
    loop.onInput().add([&] {
        if (!tapped) {
            tapped = true;
            tweens.next = 0.0;
            tweens.steps.clear();
        }
    });
    time.advance(10.0);
    loop.runFrame();
    // The hook cleared the 10 s catch-up from the record, so only the advance after input is left,
    // and it has no time to hand out.
    EXPECT_EQ(tweens.steps, (std::vector<double>{0.0}));
    EXPECT_DOUBLE_EQ(frames.elapsed(), 10.0);
}

TEST_F(FrameLoopTest, OversleepingPastADeadlineCatchesUpToItThenClamps)
{
    tweens.next = 2.0;
    time.advance(10.0);
    loop.runFrame();
    ASSERT_EQ(tweens.steps.size(), 2u);
    // Of the 10 s, 1.999 are caught up as idle, ending just before the deadline at 2.0; the other
    // 8.001 count as a late frame and are clamped.
    EXPECT_NEAR(tweens.steps[0], 1.999, 1e-12);
    EXPECT_DOUBLE_EQ(tweens.steps[1], FrameLoop::kMaxFrameSeconds);
}

TEST_F(FrameLoopTest, TimeUntilNextWorkTakesTheEarliestOfEverything)
{
    EXPECT_EQ(loop.timeUntilNextWork(), std::nullopt);

    frames.delayCall(0.5, [] {});
    EXPECT_DOUBLE_EQ(*loop.timeUntilNextWork(), 0.5);
    tweens.next = 0.3;
    EXPECT_DOUBLE_EQ(*loop.timeUntilNextWork(), 0.3);

    std::optional<double> network = 0.1;
    // The source captures the variable by reference and is asked anew on each query, so changing
    // it below is enough.
    auto source = loop.addDeadlineSource([&] { return network; });
    EXPECT_DOUBLE_EQ(*loop.timeUntilNextWork(), 0.1);
    network = -4.0; // overdue counts as now
    EXPECT_EQ(*loop.timeUntilNextWork(), 0.0);
    network = std::numeric_limits<double>::quiet_NaN(); // ignored
    EXPECT_DOUBLE_EQ(*loop.timeUntilNextWork(), 0.3);
    // Back to a valid value first, so that the 0.3 below proves the disconnect and not the NaN
    // rule.
    network = 0.1;
    source.disconnect();
    EXPECT_DOUBLE_EQ(*loop.timeUntilNextWork(), 0.3);

    // A per-frame listener needs every frame, so the loop has no time to sleep while it is
    // connected.
    ScopedConnection perFrame = frames.onFrame().add([&](double) {});
    EXPECT_EQ(*loop.timeUntilNextWork(), 0.0);
}

TEST_F(FrameLoopTest, FrameRequestIsSatisfiedByTheNextRender)
{
    loop.requestFrame();
    EXPECT_EQ(loop.timeUntilNextWork(), 0.0);
    loop.onInput().add([&] { loop.requestFrame(); }); // before render: same frame
    loop.step(0.016);
    EXPECT_FALSE(loop.frameRequested());
    EXPECT_EQ(loop.timeUntilNextWork(), std::nullopt);

    bool once = true;
    // The request flag has to be cleared before the render hooks run; cleared after them, this
    // request would be lost.
    loop.onRender().add([&] {
        if (once) {
            once = false;
            loop.requestFrame(); // during render: one more frame
        }
    });
    loop.step(0.016);
    EXPECT_TRUE(loop.frameRequested());
}

TEST_F(FrameLoopTest, PausedLoopKeepsInputAndNetworkAndDropsThePausedTime)
{
    int renders = 0;
    int polls = 0;
    int inputs = 0;
    loop.onInput().add([&] { ++inputs; });
    loop.onNetworkPoll().add([&] { ++polls; });
    loop.onRender().add([&] { ++renders; });
    tweens.next = 0.0;
    // The returned connection is dropped here and the source still counts below, so only an
    // explicit disconnect removes it.
    loop.addDeadlineSource([] { return std::optional<double>(3.0); });
    frames.delayCall(1.0, [&] { log.push_back("timer"); });

    loop.pause();
    loop.requestFrame();
    EXPECT_DOUBLE_EQ(*loop.timeUntilNextWork(), 3.0); // only the network's deadline
    // The paused frames below must use up these 100 s, or the first frame after resume() would see
    // them as a stall.
    time.advance(100.0);
    loop.runFrame();
    loop.step(0.5);
    EXPECT_EQ(inputs, 2);
    EXPECT_EQ(polls, 2);
    EXPECT_EQ(renders, 0);
    EXPECT_TRUE(tweens.steps.empty());
    EXPECT_EQ(frames.elapsed(), 0.0);

    loop.resume();
    time.advance(0.016);
    loop.runFrame();
    EXPECT_EQ(renders, 1);
    ASSERT_EQ(tweens.steps.size(), 1u);
    EXPECT_NEAR(tweens.steps[0], 0.016, 1e-9);
    EXPECT_TRUE(log.empty()); // the timer still has 0.984 s to go
}

TEST_F(FrameLoopTest, PauseFromAnInputHookSkipsThatFramesClocksAndRender)
{
    int renders = 0;
    loop.onRender().add([&] { ++renders; });
    // The loop has to check for a pause again after the input hooks, not just at the start of the
    // frame.
    loop.onInput().add([&] { loop.pause(); }); // the deactivate event
    loop.step(0.016);
    EXPECT_EQ(renders, 0);
    EXPECT_TRUE(tweens.steps.empty());
    EXPECT_TRUE(loop.paused());
}

TEST_F(FrameLoopTest, BadStepIsRefused)
{
    DebugCapture capture;
    int inputs = 0;
    loop.onInput().add([&] { ++inputs; });
    loop.step(-0.1);
    loop.step(std::numeric_limits<double>::infinity());
    EXPECT_EQ(inputs, 0);
    EXPECT_EQ(time.now(), 100.0);
    // One line for each refused step; neither moved the time or ran a hook.
    EXPECT_EQ(capture.lines().size(), 2u);
}

TEST(FrameLoopLifetime, HookMayDestroyTheLoop)
{
    ManualTimeSource time;
    FrameClock frames;
    FakeClock tweens;
    auto loop = std::make_unique<FrameLoop>(time, frames, tweens);
    bool rendered = false;
    // The loop is destroyed while its own step() is still running, so step() must touch no member
    // after a hook until it knows the loop still exists. The clock and render stages come later
    // and must not run.
    loop->onNetworkPoll().add([&] { loop.reset(); });
    loop->onRender().add([&] { rendered = true; });
    loop->step(0.016);
    EXPECT_EQ(loop, nullptr);
    EXPECT_FALSE(rendered);
    EXPECT_TRUE(tweens.steps.empty());
}

} // namespace
} // namespace kwibo::platform
