/*
 * Drives a FrameClock by hand: tests queue calls, advance the time in chosen steps and compare the
 * order of names in a log. No real time passes, so the results do not depend on the machine's
 * speed. The later tests cover cancelling, owners that go away, frame listeners, refused input and
 * a clock that is destroyed while it runs.
 */
#include "platform/time/FrameClock.h"

#include "platform/debug/DebugCapture.h"
#include "platform/signals/Trackable.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kwibo::platform {
namespace {

class FrameClockTest : public ::testing::Test {
protected:
    // The function keeps its own copy of the name but writes to this fixture's log.
    std::function<void()> record(const std::string& name)
    {
        return [this, name] { log.push_back(name); };
    }

    FrameClock clock;
    std::vector<std::string> log;
};

TEST_F(FrameClockTest, CallsRunWhenDueInDueThenInsertionOrder)
{
    // Queued out of order, with two calls sharing a due time to show that the first one added runs
    // first.
    clock.delayCall(0.3, record("c"));
    clock.delayCall(0.1, record("a1"));
    clock.delayCall(0.1, record("a2"));
    clock.delayCall(0.2, record("b"));

    clock.advanceTime(0.05);
    EXPECT_TRUE(log.empty());
    clock.advanceTime(0.5); // all due in one big step: still in due order
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "b", "c"}));
    EXPECT_EQ(clock.numPendingCalls(), 0u);
}

TEST_F(FrameClockTest, StepsThatDoNotAddUpExactlyStillReachTheDueTime)
{
    clock.delayCall(1.0, record("one"));
    for (int i = 0; i < 10; ++i) {
        clock.advanceTime(0.1); // sums to 0.9999999999999999
    }
    // The sum ends just below 1.0, so the clock has to allow for rounding when it decides what is
    // due.
    EXPECT_EQ(log, (std::vector<std::string>{"one"}));
}

TEST_F(FrameClockTest, CallAddedDuringAdvanceRunsInTheNextAdvanceEvenIfDue)
{
    clock.delayCall(0.1, [this] {
        log.push_back("first");
        clock.delayCall(0.0, record("zero"));
        clock.delayCall(-1.0, record("negative"));
    });
    // Listeners run before the due calls, so the log is still empty in the first advance and this
    // call is queued first. In the second advance the log has an entry and nothing more is added.
    clock.onFrame().add([this](double) {
        if (log.empty()) {
            clock.delayCall(0.0, record("from listener"));
        }
    });

    clock.advanceTime(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_EQ(clock.secondsUntilNextCall(), 0.0);
    clock.advanceTime(0.0);
    // The negative delay counts as 0: otherwise that call would be due earliest and run first.
    // Even a step of 0 runs what is due.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "from listener", "zero", "negative"}));
}

TEST_F(FrameClockTest, SelfReschedulingCallRunsOncePerAdvance)
{
    int runs = 0;
    // The function queues itself again on each run. Running new calls within the same advance
    // would never end; here two advances give two runs.
    std::function<void()> again = [&] {
        ++runs;
        clock.delayCall(0.0, again);
    };
    clock.delayCall(0.0, again);
    clock.advanceTime(0.016);
    clock.advanceTime(0.016);
    EXPECT_EQ(runs, 2);
}

TEST_F(FrameClockTest, CancelledCallNeverRunsAndFreesItsCapture)
{
    auto captured = std::make_shared<int>(1);
    std::weak_ptr<int> watch = captured;
    auto handle = clock.delayCall(0.1, [this, captured] { log.push_back("ran"); });
    // From here on the queued call holds the only reference, so an expired watch proves that
    // cancel() destroyed the function at once and did not wait for its due time.
    captured.reset();
    EXPECT_TRUE(handle.pending());

    handle.cancel();
    EXPECT_FALSE(handle.pending());
    EXPECT_TRUE(watch.expired());
    clock.advanceTime(1.0);
    EXPECT_TRUE(log.empty());
    handle.cancel(); // harmless once more
}

TEST_F(FrameClockTest, CallMayCancelItselfOrALaterCall)
{
    // Declared before the call is queued because the lambda refers to it; the handle is filled in
    // before the clock advances.
    DelayedCallHandle self;
    DelayedCallHandle later = clock.delayCall(0.2, record("later"));
    self = clock.delayCall(0.1, [&] {
        self.cancel();
        later.cancel();
        log.push_back("self");
    });
    // One step makes both calls due, so the first cancels a call that is already due and not just
    // one in the future.
    clock.advanceTime(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"self"}));
    EXPECT_FALSE(self.pending());
}

TEST_F(FrameClockTest, OwnedCallDoesNotRunOnceTheOwnerIsGone)
{
    auto owner = std::make_unique<Trackable>();
    Trackable other;
    auto handle = clock.delayCall(*owner, 0.1, record("owned"));
    clock.delayCall(other, 0.1, record("other"));
    owner.reset();

    // The owner's end removes its call right away, without an advance.
    EXPECT_EQ(clock.numPendingCalls(), 1u);
    clock.advanceTime(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"other"}));
    EXPECT_FALSE(handle.pending());
}

TEST_F(FrameClockTest, CancelCallsOfDropsOnlyThatOwnersCalls)
{
    Trackable a;
    Trackable b;
    clock.delayCall(a, 0.1, record("a"));
    clock.delayCall(b, 0.1, record("b"));
    clock.delayCall(0.1, record("free"));
    clock.cancelCallsOf(a);
    clock.advanceTime(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "free"}));
}

TEST_F(FrameClockTest, CancelReachesCallsAlreadyDueInTheSameAdvance)
{
    Trackable disposed;
    clock.delayCall(0.1, [&] {
        log.push_back("dispose");
        clock.cancelCallsOf(disposed);
    });
    // Due together with the disposing call but added after it, so it would run next if the cancel
    // did not reach it.
    clock.delayCall(disposed, 0.1, record("owned, same time"));
    clock.delayCall(disposed, 0.2, record("owned, later"));
    clock.advanceTime(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"dispose"}));
}

TEST_F(FrameClockTest, FrameListenersHearEachStepBeforeTheDueCalls)
{
    std::vector<double> steps;
    auto connection = clock.onFrame().add([&](double dt) {
        steps.push_back(dt);
        log.push_back("frame");
    });
    clock.delayCall(0.01, record("call"));
    EXPECT_TRUE(clock.hasFrameListeners());

    clock.advanceTime(0.016);
    clock.advanceTime(0.02);
    EXPECT_EQ(steps, (std::vector<double>{0.016, 0.02}));
    // The call ran once, so the second step logs only the listener.
    EXPECT_EQ(log, (std::vector<std::string>{"frame", "call", "frame"}));
    EXPECT_DOUBLE_EQ(clock.elapsed(), 0.036);

    connection.disconnect();
    EXPECT_FALSE(clock.hasFrameListeners());
}

TEST_F(FrameClockTest, NextWorkReflectsListenersAndTheEarliestLiveCall)
{
    EXPECT_EQ(clock.secondsUntilNextWork(), std::nullopt);

    auto early = clock.delayCall(0.15, record("early"));
    clock.delayCall(2.0, record("late"));
    clock.advanceTime(0.05);
    ASSERT_TRUE(clock.secondsUntilNextCall().has_value());
    // Due at 0.15, with 0.05 already gone.
    EXPECT_NEAR(*clock.secondsUntilNextCall(), 0.1, 1e-12);

    early.cancel();
    // The cancelled call no longer counts, which leaves 2.0 less 0.05.
    EXPECT_NEAR(*clock.secondsUntilNextWork(), 1.95, 1e-12);

    // A listener wants every frame, so there is work at once, however far off the next call is.
    ScopedConnection listening = clock.onFrame().add([&](double) {});
    EXPECT_EQ(clock.secondsUntilNextWork(), 0.0);
}

TEST_F(FrameClockTest, BadInputIsRefusedWithADebugLine)
{
    DebugCapture capture;
    EXPECT_FALSE(clock.delayCall(0.1, nullptr).pending());
    EXPECT_FALSE(clock.delayCall(std::numeric_limits<double>::infinity(), record("never")).pending());
    // A delay that is not a number is reported but accepted and runs at the next advance, while an
    // infinite one is refused.
    auto nan = clock.delayCall(std::numeric_limits<double>::quiet_NaN(), record("nan"));
    EXPECT_TRUE(nan.pending());

    // Neither step moves the time or runs the waiting call, although that call is already due.
    clock.advanceTime(-1.0);
    clock.advanceTime(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(clock.elapsed(), 0.0);
    EXPECT_TRUE(log.empty());

    clock.advanceTime(0.0);
    EXPECT_EQ(log, (std::vector<std::string>{"nan"}));
    // Five bad inputs were given: the null function, the infinite and NaN delays, and the negative
    // and NaN steps.
    EXPECT_GE(capture.lines().size(), 5u);
}

TEST(FrameClockLifetime, ListenerMayDestroyTheClock)
{
    auto clock = std::make_unique<FrameClock>();
    bool called = false;
    clock->delayCall(0.0, [&] { called = true; });
    // The clock dies inside its own advanceTime(). That function must then return without touching
    // its members and without running the call that was due.
    clock->onFrame().add([&](double) { clock.reset(); });
    clock->advanceTime(0.1);
    EXPECT_EQ(clock, nullptr);
    EXPECT_FALSE(called);
}

TEST(FrameClockLifetime, HandleOutlivesTheClock)
{
    DelayedCallHandle handle;
    {
        FrameClock clock;
        handle = clock.delayCall(1.0, [] {});
        EXPECT_TRUE(handle.pending());
    }
    // A handle must notice that its clock is gone; cancel() then does nothing.
    EXPECT_FALSE(handle.pending());
    handle.cancel();
}

} // namespace
} // namespace kwibo::platform
