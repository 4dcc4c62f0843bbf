#pragma once

#include "platform/signals/Trackable.h"
#include "platform/time/Clock.h"
#include "platform/time/DelayedCallHandle.h"
#include "platform/time/DelayedCalls.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenParams.h"
#include "platform/tween/TweenProperty.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kwibo::platform {

// The tween clock: property tweens and the engine's own delayed calls.
//
// Targets. A tween belongs to a target, a Trackable that gives it identity
// and lifetime: once the target is gone its tweens are dropped at the next
// advance without calling anything, getters and setters included.
//
// Timing. A tween created during an advance (from a callback) is first
// advanced by the next one. Once time passes its delay, the tween reads its
// start values, takes its properties over from older tweens (below), calls
// onStart and then writes values every advance. At an exact run boundary
// the finished run's end values show; the next run starts as time moves
// into it. A step past the end writes the exact final values once and
// fires onComplete once. A zero duration completes on the first advance.
//
// Overwriting. When a tween starts, every older tween of the same target
// (older = created earlier, running or still in its delay) stops writing the
// properties of the same names. The older tween keeps its clock and its
// callbacks, also when it has no properties left, so a completion that
// someone waits for still comes on time.
//
// Within one advance: tweens in creation order, then the delayed calls.
// Callbacks may create, kill or complete tweens, schedule calls and destroy
// targets (or the engine).
class TweenEngine : public Clock, public Trackable {
public:
    TweenEngine() = default;
    ~TweenEngine() override;

    // Tweens each property from its value at start to `value`.
    TweenHandle to(const Trackable& target, double duration, std::vector<TweenProperty> properties,
                   TweenParams params = {});
    // Tweens each property from `value` to the value it has now; the `value`s
    // are written at once, even when the tween has a delay.
    TweenHandle from(const Trackable& target, double duration, std::vector<TweenProperty> properties,
                     TweenParams params = {});

    // On this engine's clock. A call bound to a target never runs once the
    // target is gone and is cancelled by killTweensOf(target).
    DelayedCallHandle delayedCall(double seconds, std::function<void()> fn);
    DelayedCallHandle delayedCall(const Trackable& target, double seconds, std::function<void()> fn);

    // Stops every tween of `target` and cancels the delayed calls bound to
    // it; none of their callbacks fire any more.
    void killTweensOf(const Trackable& target);
    void killAll();

    // Whether a tween of `target` is active (in its delay or running); the
    // delayed calls do not count.
    bool isTweening(const Trackable& target) const;

    void advanceTime(double seconds) override;
    // 0 while a tween is past its delay, else the first tween start or
    // delayed call.
    std::optional<double> secondsUntilNextWork() const override;

    std::size_t numTweens() const;
    std::size_t numPendingCalls() const { return calls_.numPending(); }

private:
    struct Property {
        std::string name;
        std::function<double()> get;
        std::function<void(double)> set;
        double start = 0.0;
        double end = 0.0;
        bool owned = true;
    };
    struct Tween {
        std::shared_ptr<detail::TweenState> state;
        std::uint64_t seq = 0;
        std::vector<Property> properties;
        double duration = 0.0;
        double elapsed = 0.0;
        TweenParams params;
        bool isFrom = false;
        bool started = false;
        bool live() const { return state->active && !state->target.expired(); }
    };

    TweenHandle add(const Trackable& target, double duration, std::vector<TweenProperty> properties, TweenParams params,
                    bool isFrom);
    // Returns false when the engine was destroyed by a callback.
    bool advanceTween(const std::shared_ptr<Tween>& tween, double seconds);
    void start(Tween& tween);
    // Eased progress 0 and 1 write the exact start and end values.
    void write(Tween& tween, double eased);
    void prune();

    std::vector<std::shared_ptr<Tween>> tweens_;
    DelayedCalls calls_;
    std::uint64_t nextSeq_ = 0;
    int depth_ = 0;
};

} // namespace kwibo::platform
