#pragma once

#include "platform/signals/Connection.h"
#include "platform/signals/Signal.h"
#include "platform/signals/Trackable.h"
#include "platform/time/Clock.h"
#include "platform/time/DelayedCalls.h"
#include "platform/time/Ticks.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

namespace kwibo::platform {

// The display list's frame clock: per-frame listeners and delayed calls
// (build delays, particle systems, the per-frame event). It knows nothing of
// real time: the frame loop (or a test) advances it.
//
// advanceTime(dt) moves the clock's time on by dt, then
//   1. dispatches onFrame(dt) to the per-frame listeners,
//   2. runs the delayed calls now due, in due-time then insertion order.
// Calls added during an advance (by a frame listener or another call) never
// run in that advance, even a call of 0 s: they run in a later one. A call of
// d seconds made at clock time t runs in the first advance that reaches
// t + d. Negative delays count as 0.
class FrameClock final : public Clock {
public:
    FrameClock() = default;
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;
    ~FrameClock() override;

    // Per-frame listeners, with the seconds the frame passed. Add with an
    // owner (Signal::add(owner, fn)) to tie a listener to an object's life.
    Signal<double> onFrame;

    // A call in `seconds` of clock time. disconnect() on the handle cancels
    // it; connected() is true while it is pending.
    Connection delayCall(double seconds, std::function<void()> fn);
    // The same, never run once `owner` is gone.
    Connection delayCall(const Trackable& owner, double seconds, std::function<void()> fn);

    void advanceTime(double seconds) override;
    // 0 while there are frame listeners, else the time until the next call.
    std::optional<double> secondsUntilNextWork() const override;

    // Clock time: the sum of every advance so far, in seconds.
    double elapsed() const { return toSeconds(now_); }
    // Clock time of the earliest pending call.
    std::optional<double> nextDeadline() const;
    // Seconds from now until the earliest pending call (0 if it is overdue).
    std::optional<double> secondsUntilNextCall() const;
    bool hasFrameListeners() const { return onFrame.numListeners() > 0; }
    std::size_t numPendingCalls() const { return calls_.size(); }

private:
    Ticks now_ = 0;
    DelayedCalls calls_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace kwibo::platform
