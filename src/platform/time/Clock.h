#pragma once

#include <optional>

namespace kwibo::platform {

// Something the frame loop advances once per frame: the display list's frame
// clock and the tween engine's clock.
class Clock {
public:
    Clock() = default;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;
    virtual ~Clock() = default;

    // Moves time on by `seconds` (finite, >= 0; anything else is refused).
    virtual void advanceTime(double seconds) = 0;

    // When this clock next has something to do, for idle sleeping:
    // 0 = it wants every frame (running animation, per-frame listeners),
    // > 0 = nothing to do for that many seconds, nullopt = nothing scheduled.
    virtual std::optional<double> secondsUntilNextWork() const = 0;
};

} // namespace kwibo::platform
