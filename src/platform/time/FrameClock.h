#pragma once

#include "platform/signals/Signal.h"
#include "platform/signals/Trackable.h"
#include "platform/time/Clock.h"
#include "platform/time/DelayedCallHandle.h"
#include "platform/time/DelayedCalls.h"

#include <cstddef>
#include <functional>
#include <optional>

namespace kwibo::platform {

// The display list's clock: per-frame listeners and delayed calls.
//
// advanceTime(dt) first dispatches onFrame() with dt, then runs the delayed
// calls that have become due (see DelayedCalls for their order; a call
// scheduled during an advance runs in a later one). A listener added during
// an advance first hears the next one.
class FrameClock : public Clock, public Trackable {
public:
    FrameClock() = default;

    // The per-frame event: the seconds this frame moved on by.
    Signal<double>& onFrame() { return frame_; }

    DelayedCallHandle delayCall(double seconds, std::function<void()> fn);
    // Never called once `owner` is gone.
    DelayedCallHandle delayCall(const Trackable& owner, double seconds, std::function<void()> fn);
    void cancelCallsOf(const Trackable& owner);

    void advanceTime(double seconds) override;
    // 0 while anyone listens per frame, else the next delayed call.
    std::optional<double> secondsUntilNextWork() const override;

    std::optional<double> secondsUntilNextCall() const { return calls_.secondsUntilNextCall(); }
    bool hasFrameListeners() const { return frame_.numListeners() > 0; }
    std::size_t numPendingCalls() const { return calls_.numPending(); }
    double elapsed() const { return calls_.elapsed(); }

private:
    Signal<double> frame_;
    DelayedCalls calls_;
};

} // namespace kwibo::platform
