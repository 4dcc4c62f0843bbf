/*
 * Moves numeric properties over time and tells their callbacks about it. Creation appends a tween
 * to one list, so list order is creation order, and each advance walks that list before running
 * the delayed calls. User code runs in the middle of the walk and may kill tweens, destroy targets
 * or destroy the engine itself. Killing therefore only clears a shared flag, erasing waits until
 * no walk is in progress, and liveness is checked again after callbacks and setters.
 */
#include "platform/tween/TweenEngine.h"

#include "platform/debug/DebugConsole.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace kwibo::platform {

namespace {

// Progress within this many runs of a boundary counts as on it, so steps
// like 0.1 s that do not add up exactly still land on the boundaries.
constexpr double kRunEpsilon = 1e-9;

// Compares control blocks rather than pointers, so identity still works for a target that has
// already expired, where lock() would give null for both sides.
bool sameOwner(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

// Turns a negative, infinite or NaN time into 0 with a debug line, so the arithmetic on delay and
// duration needs no further checks.
double cleanSeconds(double seconds, const char* what)
{
    if (!std::isfinite(seconds) || seconds < 0.0) {
        DebugConsole::line(std::string("TweenEngine: ") + what + " " + std::to_string(seconds) + " taken as 0");
        return 0.0;
    }
    return seconds;
}

} // namespace

// A tween being advanced is also held by advanceTime(), so its state can outlive the list when a
// callback destroys the engine. Clearing the flag makes its handles report inactive at once.
TweenEngine::~TweenEngine()
{
    for (auto& tween : tweens_) {
        tween->state->active = false;
    }
}

TweenHandle TweenEngine::to(const Trackable& target, double duration, std::vector<TweenProperty> properties,
                            TweenParams params)
{
    return add(target, duration, std::move(properties), std::move(params), false);
}

TweenHandle TweenEngine::from(const Trackable& target, double duration, std::vector<TweenProperty> properties,
                              TweenParams params)
{
    return add(target, duration, std::move(properties), std::move(params), true);
}

TweenHandle TweenEngine::add(const Trackable& target, double duration, std::vector<TweenProperty> properties,
                             TweenParams params, bool isFrom)
{
    auto tween = std::make_shared<Tween>();
    tween->state = std::make_shared<detail::TweenState>();
    tween->state->target = target.lifetimeToken();
    tween->seq = nextSeq_++;
    tween->duration = cleanSeconds(duration, "duration");
    tween->isFrom = isFrom;
    params.delay = cleanSeconds(params.delay, "delay");
    if (params.repeatCount < 0) {
        DebugConsole::line("TweenEngine: repeat count " + std::to_string(params.repeatCount) + " taken as 1");
        params.repeatCount = 1;
    }
    if (params.easing == nullptr) {
        params.easing = &Easing::linear;
    }
    tween->params = std::move(params);

    for (auto& p : properties) {
        if (!p.get || !p.set) {
            DebugConsole::line("TweenEngine: property \"" + p.name + "\" without getter or setter left out");
            continue;
        }
        if (!std::isfinite(p.value)) {
            DebugConsole::line("TweenEngine: property \"" + p.name + "\" with a non-finite value left out");
            continue;
        }
        Property prop{std::move(p.name), std::move(p.get), std::move(p.set), 0.0, p.value, true};
        // The current value must be read before the start value overwrites it, since it becomes
        // the end. With x at 100 and a given value of 0, x jumps to 0 now and later runs back to
        // 100.
        if (isFrom) {
            prop.start = p.value;
            prop.end = prop.get();
            prop.set(prop.start);
        }
        tween->properties.push_back(std::move(prop));
    }

    TweenHandle handle(tween->state);
    tweens_.push_back(std::move(tween));
    return handle;
}

DelayedCallHandle TweenEngine::delayedCall(double seconds, std::function<void()> fn)
{
    return calls_.schedule(seconds, std::move(fn));
}

DelayedCallHandle TweenEngine::delayedCall(const Trackable& target, double seconds, std::function<void()> fn)
{
    return calls_.schedule(seconds, std::move(fn), &target);
}

// Usable from inside a callback: the flags take effect immediately, while prune() leaves the list
// alone until the running advance has finished its walk.
void TweenEngine::killTweensOf(const Trackable& target)
{
    auto token = target.lifetimeToken();
    for (auto& tween : tweens_) {
        if (sameOwner(tween->state->target, token)) {
            tween->state->active = false;
        }
    }
    calls_.cancelOwnedBy(target);
    prune();
}

void TweenEngine::killAll()
{
    for (auto& tween : tweens_) {
        tween->state->active = false;
    }
    calls_.cancelAll();
    prune();
}

bool TweenEngine::isTweening(const Trackable& target) const
{
    auto token = target.lifetimeToken();
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&token](const auto& t) { return t->live() && sameOwner(t->state->target, token); });
}

std::size_t TweenEngine::numTweens() const
{
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->live(); }));
}

void TweenEngine::advanceTime(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0.0) {
        DebugConsole::line("TweenEngine: refused to advance by " + std::to_string(seconds));
        return;
    }
    const auto alive = lifetimeToken();
    // Tweens made by callbacks are appended and wait for the next advance.
    const std::size_t count = tweens_.size();
    // While this is above 0 prune() erases nothing, which keeps the indices below valid.
    ++depth_;
    for (std::size_t i = 0; i < count; ++i) {
        // A copy of the pointer, because a callback may append a tween and reallocate the vector,
        // or destroy the engine along with it.
        auto tween = tweens_[i];
        if (!advanceTween(tween, seconds)) {
            // The engine is gone here, so not even depth_ may be touched.
            return;
        }
    }
    --depth_;
    prune();
    calls_.advanceTime(seconds);
    if (alive.expired()) {
        return;
    }
    prune();
}

bool TweenEngine::advanceTween(const std::shared_ptr<Tween>& tween, double seconds)
{
    if (!tween->live()) {
        return true;
    }
    const auto alive = lifetimeToken();
    const TweenParams& params = tween->params;
    tween->elapsed += seconds;
    if (!tween->started) {
        if (tween->elapsed < params.delay - DelayedCalls::kTimeEpsilon) {
            return true;
        }
        start(*tween);
        if (params.onStart) {
            params.onStart();
            if (alive.expired()) {
                return false;
            }
            if (!tween->live()) {
                return true;
            }
        }
    }

    // Elapsed time includes the delay, so overshoot counts towards the first run: a delay of 1 s
    // and a first step of 1.25 s give t = 0.25.
    const double t = std::max(0.0, tween->elapsed - params.delay);
    const int runs = params.repeatCount;
    bool finished = tween->duration <= 0.0;
    double ratio = 1.0;
    bool reversed = false;
    if (!finished) {
        // Progress counted in runs. With a duration of 2, t = 2 gives q = 1, k = 0 and ratio 1,
        // the end of the first run; t = 2.5 gives q = 1.25, k = 1 and ratio 0.25, which yoyo turns
        // into 0.75 before easing.
        const double q = t / tween->duration;
        // A repeat count of 0 never passes this test, so such a tween goes on until it is killed
        // or its target dies, unless its duration is 0.
        if (runs > 0 && q >= runs - kRunEpsilon) {
            finished = true;
        } else {
            // Run k covers (k, k + 1]: at a boundary the finished run shows.
            const double k = std::max(0.0, std::ceil(q - kRunEpsilon) - 1.0);
            ratio = std::clamp(q - k, 0.0, 1.0);
            if (ratio > 1.0 - kRunEpsilon) {
                ratio = 1.0;
            } else if (ratio < kRunEpsilon) {
                ratio = 0.0;
            }
            reversed = params.yoyo && std::fmod(k, 2.0) == 1.0;
        }
    }
    if (finished) {
        // The last run of an even number of yoyo runs goes backwards.
        reversed = params.yoyo && runs > 0 && runs % 2 == 0;
        write(*tween, reversed ? 0.0 : 1.0);
    } else {
        write(*tween, params.easing(reversed ? 1.0 - ratio : ratio));
    }
    if (!tween->live()) {
        return true;
    }
    if (params.onUpdate) {
        params.onUpdate();
        if (alive.expired()) {
            return false;
        }
        if (!tween->live()) {
            return true;
        }
    }
    if (finished) {
        // Cleared before the callback, so code in onComplete already sees this tween as inactive.
        tween->state->active = false;
        if (params.onComplete) {
            params.onComplete();
            if (alive.expired()) {
                return false;
            }
        }
    }
    return true;
}

// Reads the start values first, so a tween replacing a running one continues from the value last
// written. It then takes same-named properties from older tweens of the target, for good.
void TweenEngine::start(Tween& tween)
{
    tween.started = true;
    if (!tween.isFrom) {
        for (auto& p : tween.properties) {
            p.start = p.get();
        }
    }
    for (auto& other : tweens_) {
        if (other->seq >= tween.seq || !other->live() || !sameOwner(other->state->target, tween.state->target)) {
            continue;
        }
        for (const auto& mine : tween.properties) {
            // A newer tween that started earlier may have taken this property already. If A waits
            // 2 s and the later B starts at once, B owns x, and A must not claim it when its delay
            // ends.
            if (!mine.owned) {
                continue;
            }
            for (auto& theirs : other->properties) {
                if (theirs.name == mine.name) {
                    theirs.owned = false;
                }
            }
        }
    }
}

// Skips properties lost to newer tweens. The exact comparisons bypass the interpolation, whose
// rounding could miss the end value slightly.
void TweenEngine::write(Tween& tween, double eased)
{
    for (auto& p : tween.properties) {
        if (!p.owned) {
            continue;
        }
        double value = 0.0;
        if (eased == 1.0) {
            value = p.end;
        } else if (eased == 0.0) {
            value = p.start;
        } else {
            value = p.start + (p.end - p.start) * eased;
        }
        p.set(value);
        if (!tween.live()) {
            return; // the setter killed the tween or destroyed its target
        }
    }
}

// Drops tweens that were killed, have completed or lost their target. Within a walk it does
// nothing, and advanceTime() calls it again afterwards.
void TweenEngine::prune()
{
    if (depth_ > 0) {
        return;
    }
    std::erase_if(tweens_, [](const auto& t) {
        if (!t->live()) {
            t->state->active = false;
            return true;
        }
        return false;
    });
}

std::optional<double> TweenEngine::secondsUntilNextWork() const
{
    std::optional<double> next = calls_.secondsUntilNextCall();
    for (const auto& t : tweens_) {
        if (!t->live()) {
            continue;
        }
        if (t->started) {
            return 0.0;
        }
        // A waiting tween with a delay of 4 s and 1.5 s elapsed gives 2.5; the smallest such value
        // competes with the next delayed call.
        double left = std::max(0.0, t->params.delay - t->elapsed);
        next = next ? std::min(*next, left) : left;
    }
    return next;
}

} // namespace kwibo::platform
