/*
 * Drives per-frame listeners and delayed calls from one time step: the queue's time moves first,
 * then the listeners run, then the due calls.
 */
#include "platform/time/FrameClock.h"

#include <utility>

namespace kwibo::platform {

DelayedCallHandle FrameClock::delayCall(double seconds, std::function<void()> fn)
{
    return calls_.schedule(seconds, std::move(fn));
}

DelayedCallHandle FrameClock::delayCall(const Trackable& owner, double seconds, std::function<void()> fn)
{
    return calls_.schedule(seconds, std::move(fn), &owner);
}

void FrameClock::cancelCallsOf(const Trackable& owner)
{
    calls_.cancelOwnedBy(owner);
}

void FrameClock::advanceTime(double seconds)
{
    // A refused step reaches neither the listeners nor the calls.
    if (!calls_.moveTime(seconds)) {
        return;
    }
    const auto alive = lifetimeToken(); // a listener may destroy the clock
    frame_.dispatch(seconds);
    if (!alive.expired()) {
        calls_.runDue();
    }
}

std::optional<double> FrameClock::secondsUntilNextWork() const
{
    // Listeners need each frame, so the queue's next due time matters only without them.
    if (hasFrameListeners()) {
        return 0.0;
    }
    return calls_.secondsUntilNextCall();
}

} // namespace kwibo::platform
