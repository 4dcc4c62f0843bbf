/*
 * Drives a TweenEngine with explicit advanceTime() steps and reads back what it writes into small
 * Trackable boxes through getter and setter pairs. A tween waits out its delay, reads its start
 * values, writes eased values as time advances, goes through its repeats, then lands on its end
 * and completes; delayed calls run on the same clock. After this normal path the tests turn to
 * tweens that are killed or overtaken by newer ones, to bad input, and to callbacks that destroy
 * the target or the engine while an advance is running.
 */
#include "platform/tween/TweenEngine.h"

#include "platform/debug/DebugCapture.h"
#include "platform/signals/Trackable.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kwibo::platform {
namespace {

// Being Trackable lets the engine notice when a box is gone. The setter counts its calls, so a
// test can tell a value that was not written from one written unchanged; tests assign x_ directly
// to change it without counting.
struct Box : Trackable {
    double x() const { return x_; }
    void setX(double v)
    {
        x_ = v;
        ++writes;
    }
    double y() const { return y_; }
    void setY(double v) { y_ = v; }

    double x_ = 0.0;
    double y_ = 0.0;
    int writes = 0;
};

// The name is what tells two properties of one target apart when a newer tween takes one over. The
// value is the end for to() and the start for from().
TweenProperty xOf(Box& box, double value)
{
    return TweenProperty::of(box, "x", &Box::x, &Box::setX, value);
}
TweenProperty yOf(Box& box, double value)
{
    return TweenProperty::of(box, "y", &Box::y, &Box::setY, value);
}

class TweenEngineTest : public ::testing::Test {
protected:
    // Advances to each time in turn and reads x there.
    std::vector<double> xAt(const std::vector<double>& times)
    {
        std::vector<double> values;
        for (double t : times) {
            // Times are absolute and must not fall, since the engine refuses a negative step. A
            // direct advanceTime() does not move the mark, so a later xAt() would count from the
            // old one.
            engine.advanceTime(t - now);
            now = t;
            values.push_back(box.x_);
        }
        return values;
    }

    static TweenParams linear() { return TweenParams{.easing = &Easing::linear}; }

    TweenEngine engine;
    Box box;
    std::vector<std::string> log;
    double now = 0.0; // of xAt
};

TEST_F(TweenEngineTest, LinearTweenHasExactValuesAtSteppedTimes)
{
    int completions = 0;
    auto params = linear();
    params.onComplete = [&] { ++completions; };
    auto handle = engine.to(box, 1.0, {xOf(box, 100)}, params);

    // Quarters are exact in binary, so the values can be compared without tolerance.
    EXPECT_EQ(xAt({0.25, 0.5, 0.75}), (std::vector<double>{25, 50, 75}));
    EXPECT_TRUE(handle.active());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(xAt({1.0}), (std::vector<double>{100}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(handle.active());
    EXPECT_FALSE(engine.isTweening(box));
}

TEST_F(TweenEngineTest, DefaultEasingIsEaseOutQuad)
{
    engine.to(box, 1.0, {xOf(box, 100)});
    EXPECT_EQ(xAt({0.5}), (std::vector<double>{75}));
}

TEST_F(TweenEngineTest, DelayPostponesTheStartAndTheReadingOfStartValues)
{
    engine.to(box, 1.0, {xOf(box, 100)}, {.delay = 0.5, .easing = &Easing::linear});
    EXPECT_EQ(xAt({0.25}), (std::vector<double>{0}));
    EXPECT_EQ(box.writes, 0);
    box.x_ = 20; // changed during the delay: the tween starts from here
    // At 0.5 the delay has just ended and 20 is read as the start; a quarter of the way on, x is
    // 20 + 0.25 * 80 = 40.
    EXPECT_EQ(xAt({0.5, 0.75, 1.5}), (std::vector<double>{20, 40, 100}));
}

TEST_F(TweenEngineTest, OvershootingTheEndLandsExactlyOnItAndCompletesOnce)
{
    int updates = 0;
    int completions = 0;
    box.x_ = 0.1;
    engine.to(box, 0.3, {xOf(box, 0.7)},
              {.easing = &Easing::easeOutBounce, .onUpdate = [&] { ++updates; }, .onComplete = [&] { ++completions; }});
    engine.advanceTime(0.1);
    engine.advanceTime(50.0);
    engine.advanceTime(1.0);
    // Compared exactly: the end must be the given value itself, not a sum of start and difference
    // that may round.
    EXPECT_EQ(box.x_, 0.7);
    // The third advance finds the tween finished, so it adds neither an update nor a completion.
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenEngineTest, ZeroDurationCompletesOnTheFirstAdvance)
{
    int completions = 0;
    engine.to(box, 0.0, {xOf(box, 9)}, {.repeatCount = 0, .onComplete = [&] { ++completions; }});
    // to() writes nothing by itself, even with no duration; the first advance does, and an advance
    // of 0 is enough. A repeat count of 0 still gives one run.
    EXPECT_EQ(box.x_, 0.0);
    engine.advanceTime(0.0);
    EXPECT_EQ(box.x_, 9.0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(engine.numTweens(), 0u);
}

TEST_F(TweenEngineTest, RepeatRestartsEachRunFromTheStartValues)
{
    // The meter's needle shake: 20 moves of 0.1 s from rest to rest + offset.
    box.x_ = 138;
    int completions = 0;
    engine.to(box, 0.1, {xOf(box, 141)},
              {.delay = 0.1, .easing = &Easing::linear, .repeatCount = 20, .onComplete = [&] { ++completions; }});
    // At a boundary the finished run's end shows; just after, the next run
    // has jumped back to the start.
    EXPECT_EQ(xAt({0.15, 0.2, 0.25, 1.0, 1.05, 2.05}), (std::vector<double>{139.5, 141, 139.5, 141, 139.5, 139.5}));
    // After the delay, 20 runs of 0.1 s end at 0.1 + 20 * 0.1 = 2.1, so 2.05 is half way through
    // the last one.
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(xAt({2.1}), (std::vector<double>{141}));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenEngineTest, RepeatWithStepsThatDoNotAddUpExactly)
{
    int completions = 0;
    engine.to(box, 0.1, {xOf(box, 10)},
              {.easing = &Easing::linear, .repeatCount = 20, .onComplete = [&] { ++completions; }});
    // 0.1 has no exact binary form, so the summed time can land a hair beside a run's boundary.
    // The engine has to take that as the boundary: a hair past it would otherwise show the next
    // run's start, 0 instead of 10.
    for (int i = 0; i < 19; ++i) {
        engine.advanceTime(0.1);
        EXPECT_DOUBLE_EQ(box.x_, 10.0) << "run " << i;
    }
    engine.advanceTime(0.05);
    EXPECT_NEAR(box.x_, 5.0, 1e-6);
    engine.advanceTime(0.05);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenEngineTest, YoyoRunsAlternateAndSevenRunsEndAtTheToValue)
{
    // The meter's button pulse: 0.9 -> 1.0 in 0.3 s, 7 runs.
    box.x_ = 0.9;
    int completions = 0;
    engine.to(box, 0.3, {xOf(box, 1.0)},
              {.easing = &Easing::linear, .repeatCount = 7, .yoyo = true, .onComplete = [&] { ++completions; }});
    // Odd runs go up and even runs come back. Run 6 ends at 6 * 0.3 = 1.8 on 0.9, and run 7 climbs
    // again to finish on 1.0 at 2.1.
    auto values = xAt({0.15, 0.3, 0.45, 0.6, 0.75, 0.9, 1.8, 1.95});
    std::vector<double> expected{0.95, 1.0, 0.95, 0.9, 0.95, 1.0, 0.9, 0.95};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(values[i], expected[i], 1e-9) << "at step " << i;
    }
    EXPECT_EQ(completions, 0);
    engine.advanceTime(0.15);
    EXPECT_EQ(box.x_, 1.0);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenEngineTest, YoyoOfTwoRunsReturnsToTheStart)
{
    // The reward pulse: to 1.1 in 0.5 s and back in 0.5 s.
    box.x_ = 1.0;
    engine.to(box, 0.5, {xOf(box, 1.1)}, {.repeatCount = 2, .yoyo = true});
    engine.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(box.x_, 1.1);
    engine.advanceTime(0.25);
    EXPECT_GT(box.x_, 1.0);
    EXPECT_LT(box.x_, 1.1);
    engine.advanceTime(0.25);
    // With an even number of runs the last one is reversed, so the tween ends exactly on the start
    // value it read, not on the value passed to to().
    EXPECT_EQ(box.x_, 1.0);
    EXPECT_FALSE(engine.isTweening(box));
}

TEST_F(TweenEngineTest, ReversedRunPlaysTheEasingBackwards)
{
    engine.to(box, 1.0, {xOf(box, 100)}, {.easing = &Easing::easeOutQuad, .repeatCount = 2, .yoyo = true});
    // 1.25 is a quarter into the reversed run, which stands at progress 0.75 of the forward curve:
    // 100 * 0.9375 = 93.75. Easing the way back afresh would give 100 * (1 - 0.4375) = 56.25
    // instead.
    EXPECT_EQ(xAt({1.25}), (std::vector<double>{100 * Easing::easeOutQuad(0.75)}));
}

TEST_F(TweenEngineTest, FromTweenShowsTheFromValueAtOnceEvenWithADelay)
{
    // The button's pop-in: scale 0 at once, then to its own 0.9.
    box.x_ = 0.9;
    engine.from(box, 0.5, {xOf(box, 0.0)}, {.delay = 0.2, .easing = &Easing::easeOutBounce});
    // Unlike to(), from() writes at once, so the box is not seen at its own size during the delay.
    // The 0.9 it held becomes the end value.
    EXPECT_EQ(box.x_, 0.0);
    engine.advanceTime(0.2);
    EXPECT_EQ(box.x_, 0.0);
    engine.advanceTime(0.25);
    // Half way through the run the bounce curve stands at 0.765625.
    EXPECT_NEAR(box.x_, 0.9 * 0.765625, 1e-12);
    engine.advanceTime(0.25);
    EXPECT_EQ(box.x_, 0.9);
}

TEST_F(TweenEngineTest, CallbacksComeInOrderOncePerTween)
{
    double xAtStart = -1;
    engine.to(box, 0.2, {xOf(box, 10)},
              {.delay = 0.1,
               .easing = &Easing::linear,
               .repeatCount = 2,
               .onStart =
                   [&] {
                       log.push_back("start");
                       xAtStart = box.x_;
                   },
               .onUpdate = [&] { log.push_back("update"); },
               .onComplete = [&] { log.push_back("complete"); }});
    // Set after to() but within the delay, so it is the value the tween starts from and the one
    // onStart sees.
    box.x_ = 4;
    engine.advanceTime(0.05); // still in the delay
    EXPECT_TRUE(log.empty());
    engine.advanceTime(0.15);
    engine.advanceTime(0.2);
    engine.advanceTime(0.2);
    // The advances reach 0.2, 0.4 and 0.6, while the two runs end at 0.5. There is one update for
    // each advance after the delay, not one for each run; start does not come again for the second
    // run, and the last update precedes complete.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "update", "update", "complete"}));
    EXPECT_EQ(xAtStart, 4); // before the first write
}

TEST_F(TweenEngineTest, KillTweensOfDropsTweensAndBoundCallsWithTheirCompletions)
{
    Box other;
    engine.to(box, 1.0, {xOf(box, 100)}, {.onComplete = [&] { log.push_back("box tween"); }});
    engine.to(box, 1.0, {yOf(box, 100)}, {.delay = 3.0, .onComplete = [&] { log.push_back("box delayed tween"); }});
    engine.delayedCall(box, 0.5, [&] { log.push_back("box call"); });
    engine.delayedCall(0.5, [&] { log.push_back("free call"); });
    engine.to(other, 1.0, {xOf(other, 5)}, {.onComplete = [&] { log.push_back("other tween"); }});
    engine.advanceTime(0.25);
    double xWhenKilled = box.x_;

    engine.killTweensOf(box);
    EXPECT_FALSE(engine.isTweening(box));
    EXPECT_TRUE(engine.isTweening(other));
    engine.advanceTime(10.0);
    EXPECT_EQ(box.x_, xWhenKilled);
    EXPECT_EQ(box.y_, 0.0);
    // The free call was due at 0.5 and the other tween ended at 1.0, yet the tween comes first:
    // within one advance the tweens are handled before the delayed calls.
    EXPECT_EQ(log, (std::vector<std::string>{"other tween", "free call"}));
}

TEST_F(TweenEngineTest, KillFromACallStopsTheTargetsCallsDueInTheSameAdvance)
{
    // Both calls are due in this advance. The engine must check the second again after running the
    // first, and not work through a list fixed beforehand.
    engine.delayedCall(1.0, [&] { engine.killTweensOf(box); });
    engine.delayedCall(box, 1.0, [&] { log.push_back("box call"); });
    engine.advanceTime(2.0);
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenEngineTest, IsTweeningCountsDelayedTweensButNotDelayedCalls)
{
    engine.delayedCall(box, 2.0, [] {});
    EXPECT_FALSE(engine.isTweening(box));
    auto handle = engine.to(box, 0.3, {xOf(box, 1)}, {.delay = 1.0});
    EXPECT_TRUE(engine.isTweening(box));
    handle.kill();
    EXPECT_FALSE(engine.isTweening(box));
    // kill() on the handle ends only its own tween; the call bound to the same box stays.
    EXPECT_EQ(engine.numPendingCalls(), 1u);
}

TEST_F(TweenEngineTest, DestroyedTargetIsNeverTouchedAgain)
{
    auto doomed = std::make_unique<Box>();
    auto handle = engine.to(*doomed, 1.0, {xOf(*doomed, 100)}, {.onComplete = [&] { log.push_back("complete"); }});
    engine.delayedCall(*doomed, 0.5, [&] { log.push_back("call"); });
    engine.advanceTime(0.25);
    doomed.reset();
    // The handle sees the target's death at once, before the engine has advanced again.
    EXPECT_FALSE(handle.active());

    engine.advanceTime(2.0); // ASan: a write here would be a use after free
    EXPECT_TRUE(log.empty());
    // The next advance also clears out the dead target's entries, so they do not pile up.
    EXPECT_EQ(engine.numTweens(), 0u);
    EXPECT_EQ(engine.numPendingCalls(), 0u);
}

TEST_F(TweenEngineTest, CallbackMayDestroyTheTarget)
{
    auto doomed = std::make_unique<Box>();
    Box* raw = doomed.get();
    engine.to(*raw, 1.0, {xOf(*raw, 100), yOf(*raw, 100)},
              {.onUpdate = [&] { doomed.reset(); }, .onComplete = [&] { log.push_back("complete"); }});
    // The name "z" makes this a property of its own, so this tween does not take y over from the
    // first although it uses the same accessors.
    engine.to(*raw, 1.0, {TweenProperty::of(*raw, "z", &Box::y, &Box::setY, 1)});
    engine.advanceTime(0.5);
    engine.advanceTime(1.0);
    EXPECT_EQ(doomed, nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenEngineTest, CallbacksMayCreateAndKillTweens)
{
    Box second;
    TweenHandle victim;
    // The callback captures the handle by reference, so it sees the tween assigned to it below.
    // This tween was added first and is handled first, which lets it kill the other before that
    // one has written.
    engine.to(box, 0.5, {xOf(box, 10)}, {.easing = &Easing::linear, .onComplete = [&] {
                                             victim.kill();
                                             // Chained: first advanced by the next advance.
                                             engine.to(box, 0.5, {xOf(box, 20)}, linear());
                                         }});
    victim = engine.to(second, 1.0, {xOf(second, 50)});
    engine.advanceTime(0.5);
    EXPECT_EQ(box.x_, 10);
    EXPECT_EQ(second.writes, 0); // killed before its turn in this advance
    EXPECT_EQ(engine.numTweens(), 1u);
    engine.advanceTime(0.25);
    // The chained tween starts from 10 and is half way through its 0.5 s: 10 + 0.5 * 10 = 15.
    EXPECT_EQ(box.x_, 15);
}

TEST_F(TweenEngineTest, NewerTweenTakesOverOnlyItsPropertiesWhenItStarts)
{
    box.x_ = 0;
    box.y_ = 0;
    engine.to(box, 1.0, {xOf(box, 100), yOf(box, 100)},
              {.easing = &Easing::linear, .onComplete = [&] { log.push_back("older complete"); }});
    engine.to(box, 1.0, {xOf(box, -100)}, {.delay = 0.5, .easing = &Easing::linear});

    engine.advanceTime(0.25);
    EXPECT_EQ(box.x_, 25); // the newer one is still waiting
    engine.advanceTime(0.25);
    EXPECT_EQ(box.x_, 50); // the newer starts from here
    engine.advanceTime(0.5);
    // Half way from 50 to -100: 50 + 0.5 * -150 = -25. Had the older tween kept x, it would have
    // ended at 100 here.
    EXPECT_EQ(box.x_, -25);
    EXPECT_EQ(box.y_, 100); // the older kept its other property
    EXPECT_EQ(log, (std::vector<std::string>{"older complete"}));
    engine.advanceTime(0.5);
    EXPECT_EQ(box.x_, -100);
}

TEST_F(TweenEngineTest, OverwrittenTweenWithNothingLeftStillCompletesOnTime)
{
    // A fade-out overtaken by a later fade-in still signals its end.
    engine.to(box, 1.0, {xOf(box, 0)}, {.onComplete = [&] { log.push_back("fade-out done"); }});
    engine.advanceTime(0.1);
    engine.to(box, 0.5, {xOf(box, 1)});
    engine.advanceTime(0.5);
    EXPECT_TRUE(log.empty());
    // The older tween ends at 0.1 + 0.5 + 0.4 = 1.0 s, on its own schedule. It no longer owns x,
    // so its last advance must not write the 0 over the newer tween's 1.
    engine.advanceTime(0.4);
    EXPECT_EQ(log, (std::vector<std::string>{"fade-out done"}));
    EXPECT_EQ(box.x_, 1);
}

TEST_F(TweenEngineTest, OlderTweenStillInItsDelayLosesThePropertyToo)
{
    // The meter screen's panel: a show after 4 s, then hidden before that.
    engine.to(box, 0.5, {xOf(box, 300)}, {.delay = 4.0});
    engine.advanceTime(1.0);
    engine.to(box, 0.5, {xOf(box, 480)});
    engine.advanceTime(0.5);
    // This takes the time to 5.5, past the end of the older tween at 4.5. Creation order decides,
    // not start order: though the older one would start later, it does not take x back.
    engine.advanceTime(4.0);
    EXPECT_EQ(box.x_, 480);
}

// A property is matched by target and name together; the same name on another box is no conflict.
TEST_F(TweenEngineTest, OverwriteIsPerTarget)
{
    Box other;
    engine.to(box, 1.0, {xOf(box, 100)}, linear());
    engine.to(other, 1.0, {xOf(other, 100)}, linear());
    engine.advanceTime(0.5);
    EXPECT_EQ(box.x_, 50);
    EXPECT_EQ(other.x_, 50);
}

TEST_F(TweenEngineTest, EngineDelayedCallsRunOnTheTweenClockInOrder)
{
    engine.delayedCall(2.0, [&] { log.push_back("b"); });
    engine.delayedCall(1.0, [&] {
        log.push_back("a");
        // Even a call with no delay waits for the next advance when it is made during one, so a
        // call that renews itself cannot keep an advance from ending.
        engine.delayedCall(0.0, [&] { log.push_back("next advance"); });
    });
    engine.advanceTime(1.5);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    engine.advanceTime(0.5);
    // Calls run by due time, not by order of creation: "b" was made first but is due last.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "next advance", "b"}));
}

TEST_F(TweenEngineTest, NextWorkIsZeroWhileRunningElseTheNextStart)
{
    EXPECT_EQ(engine.secondsUntilNextWork(), std::nullopt);
    engine.delayedCall(2.5, [] {});
    engine.to(box, 0.5, {xOf(box, 1)}, {.delay = 1.5});
    EXPECT_DOUBLE_EQ(*engine.secondsUntilNextWork(), 1.5);
    engine.advanceTime(1.0);
    EXPECT_DOUBLE_EQ(*engine.secondsUntilNextWork(), 0.5);
    engine.advanceTime(0.5);
    // At 1.5 the tween has begun and needs every advance, so the wait is 0 although the call is
    // still 1 s away.
    EXPECT_EQ(*engine.secondsUntilNextWork(), 0.0);
    engine.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(*engine.secondsUntilNextWork(), 0.5); // the tween is done
    engine.advanceTime(0.5);
    EXPECT_EQ(engine.secondsUntilNextWork(), std::nullopt);
}

TEST_F(TweenEngineTest, BadInputIsCleanedUpWithDebugLines)
{
    DebugCapture capture;
    int completions = 0;
    engine.to(
        box, -1.0,
        {xOf(box, 5), TweenProperty{"nosetter", [] { return 0.0; }, nullptr, 1},
         TweenProperty::of(box, "y", &Box::y, &Box::setY, std::numeric_limits<double>::quiet_NaN())},
        {.delay = std::numeric_limits<double>::quiet_NaN(), .easing = nullptr, .repeatCount = -3, .onComplete = [&] {
             ++completions;
         }});
    engine.advanceTime(std::numeric_limits<double>::infinity());
    engine.advanceTime(-1);
    EXPECT_EQ(completions, 0);
    // The refused advances left the tween untouched. It now finishes at once, so the negative
    // duration and the NaN delay count as 0 and the repeat count as one run. Of the three
    // properties only the good one is written.
    engine.advanceTime(0.0);
    EXPECT_EQ(box.x_, 5);
    EXPECT_EQ(box.y_, 0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(capture.lines().size(), 7u);
}

TEST(TweenEngineLifetime, CallbackMayDestroyTheEngine)
{
    auto engine = std::make_unique<TweenEngine>();
    Box box;
    bool laterCall = false;
    // The engine goes while its own advanceTime() is running, so that method must use no member
    // afterwards and must drop the work still due in the same advance.
    engine->to(box, 0.1, {xOf(box, 1)}, {.onComplete = [&] { engine.reset(); }});
    engine->to(box, 0.1, {yOf(box, 1)});
    engine->delayedCall(0.0, [&] { laterCall = true; });
    engine->advanceTime(1.0);
    EXPECT_EQ(engine, nullptr);
    EXPECT_FALSE(laterCall);
}

TEST(TweenEngineLifetime, HandlesOutliveTheEngine)
{
    Box box;
    TweenHandle handle;
    {
        TweenEngine engine;
        handle = engine.to(box, 1.0, {xOf(box, 1)});
        EXPECT_TRUE(handle.active());
    }
    // A handle must be able to tell that its engine is gone; kill() then does nothing.
    EXPECT_FALSE(handle.active());
    handle.kill();
}

// Accessors of a base class, float-typed, and a plain data member.
struct Base : Trackable {
    float alpha() const noexcept { return alpha_; }
    void setAlpha(float a) noexcept { alpha_ = a; }
    float alpha_ = 1.0F;
};
// Inherits its accessors on purpose: in C++, &Derived::alpha is a pointer to a member of Base, so
// of() has to accept a member whose class differs from the target's.
struct Derived : Base {
    int count = 0;
};

TEST(TweenProperty, OfAdaptsMemberFunctionsAndDataMembers)
{
    TweenEngine engine;
    Derived d;
    engine.to(d, 1.0,
              {TweenProperty::of(d, "alpha", &Derived::alpha, &Derived::setAlpha, 0.0),
               TweenProperty::of(d, "count", &Derived::count, 10)},
              {.easing = &Easing::linear});
    engine.advanceTime(0.5);
    EXPECT_FLOAT_EQ(d.alpha_, 0.5F);
    // The engine works in double and the value is converted to the member's type. Half of 10 is
    // whole, so this does not show how a fraction would be converted.
    EXPECT_EQ(d.count, 5);
}

} // namespace
} // namespace kwibo::platform
