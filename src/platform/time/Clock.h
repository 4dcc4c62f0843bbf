#pragma once

#include <optional>

namespace kwibo::platform {

// Something the frame loop advances once per frame: the frame clock and the
// tween engine's clock.
class Clock {
public:
    virtual ~Clock() = default;

    // Moves the clock on by this many seconds and runs what falls due.
    virtual void advanceTime(double seconds) = 0;

    // Seconds until the clock next has something to do if nothing else
    // happens: 0 when it wants every frame (per-frame listeners, running
    // tweens) or something is due now; nullopt when nothing is scheduled.
    // The frame loop sleeps on it.
    virtual std::optional<double> secondsUntilNextWork() const = 0;
};

} // namespace kwibo::platform
