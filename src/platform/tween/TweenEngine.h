#pragma once

#include "platform/signals/Connection.h"
#include "platform/signals/Trackable.h"
#include "platform/time/Clock.h"
#include "platform/time/DelayedCalls.h"
#include "platform/time/Ticks.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenProperty.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kwibo::platform {

// Everything about a tween besides its target, duration and properties.
// With designated initialisers, in this order:
//   {.delay = 0.5, .easing = Easing::easeOutBounce, .runs = 7, .yoyo = true, .onComplete = fn}
struct TweenOptions {
    // Seconds before the first update. A from-tween shows its from-values
    // during the delay already.
    double delay = 0.0;
    EasingFunction easing = &Easing::defaultEasing;
    // How many runs in all (not how many repeats): 1 runs once, 20 runs
    // twenty times, 0 runs for ever. Each run restarts from the start values
    // taken at the tween's first update. Negative counts as 1.
    int runs = 1;
    // Runs alternate in direction: the 2nd, 4th... run goes from the end
    // values back to the start values (the easing mirrored in time). With
    // an odd number of runs the tween ends on the end values, with an even
    // number back on the start values.
    bool yoyo = false;
    // At the first update (when the delay has passed), before any value is
    // set.
    std::function<void()> onStart;
    // After every update of the values.
    std::function<void()> onUpdate;
    // Once, after the last run, when the tween has already left the engine
    // (isTweening and the handle no longer count it). Never for a tween that
    // was killed or whose target is gone.
    std::function<void()> onComplete;
};

// The tweening engine, also the tween clock: property tweens and the
// engine's own delayed calls, advanced by advanceTime (the frame loop calls
// it once per frame, after the frame clock).
//
// Targets. A tween's target is any Trackable; it gives the tween its
// identity (isTweening, killTweensOf, the overwrite rule) and its lifetime:
// a tween whose target is gone is dropped without touching anything, and
// none of its callbacks runs again. The properties' functions are called
// only while the target exists (also between two properties of one update,
// in case a setter destroys it).
//
// Values. A run's value is start + (end - start) * easing(elapsed / duration),
// the end value exactly when a run ends. A step that goes past the end of a
// run carries on into the next run; past the last run the tween lands
// exactly on its final values and completes once. A zero-duration tween
// completes at its first update (one run per advance). Time is counted in
// whole nanoseconds, so stepped times add up exactly.
//
// Order within advanceTime(dt): the tweens, in the order they were created,
// then the engine's delayed calls now due (due-time then insertion order).
// Tweens and calls created during an advance (in a callback) are first
// advanced in the next advance, a from-tween's from-values apart, which are
// set at once.
//
// Callbacks may create, kill or complete tweens, kill every tween of a
// target, destroy the target, or destroy the engine.
//
// The overwrite rule. When a tween starts updating (its delay has passed),
// it takes over each of its properties from every other tween of the same
// target that is already updating and holds a property of that name: the
// older tween stops setting that property; its other properties keep going,
// and it keeps its own timing and callbacks (its onComplete still runs at
// its own end, even if it has no property left). Tweens still waiting in
// their delay lose nothing: they take over when they start.
class TweenEngine final : public Clock {
public:
    TweenEngine() = default;
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;
    ~TweenEngine() override;

    // From the property's value at the first update to prop.value.
    // disconnect() on the handle kills the tween (no completion);
    // connected() is true until it completes or is killed.
    Connection to(const Trackable& target, double duration, std::vector<TweenProperty> properties,
                  TweenOptions options = {});

    // From prop.value to the property's value now: the from-values are set at
    // once, inside this call, even with a delay; the end values are read
    // before that. A from-tween killed before its end leaves the property
    // where it got to (on the from-value if it never started).
    Connection from(const Trackable& target, double duration, std::vector<TweenProperty> properties,
                    TweenOptions options = {});

    // A call on the tween clock in `seconds`. With a target it is never run
    // once the target is gone and killTweensOf(target) cancels it.
    // disconnect() on the handle cancels it.
    Connection delayedCall(double seconds, std::function<void()> fn);
    Connection delayedCall(const Trackable& target, double seconds, std::function<void()> fn);

    // Kills every tween of target and cancels every pending delayed call
    // bound to it; none of their callbacks ever runs. Safe inside callbacks.
    void killTweensOf(const Trackable& target);
    // Kills every tween and cancels every delayed call.
    void killAll();

    // True while target has a tween in the engine: running, or waiting in
    // its delay. Delayed calls do not count.
    bool isTweening(const Trackable& target) const;

    void advanceTime(double seconds) override;
    // 0 while a tween is updating or is due to start, else the time until a
    // delayed tween starts or a delayed call falls due.
    std::optional<double> secondsUntilNextWork() const override;

    std::size_t numTweens() const;
    std::size_t numDelayedCalls() const { return calls_.size(); }

private:
    struct Tween;

    Connection add(const Trackable& target, double duration, std::vector<TweenProperty> properties,
                   TweenOptions options, bool isFrom);
    // Returns false when the engine was destroyed during a callback.
    bool advanceTween(Tween& tween, Ticks dt);
    void start(Tween& tween);
    void prune();

    std::vector<std::unique_ptr<Tween>> tweens_;
    DelayedCalls calls_;
    Ticks now_ = 0;
    int depth_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace kwibo::platform
