#pragma once

#include "platform/time/TimeSource.h"

namespace kwibo::platform {

// A clock that moves only when told to (tests, replays). It never goes
// backwards: a set to an earlier time, a negative or a non-finite step is
// refused with a debug line and changes nothing.
class ManualTimeSource : public TimeSource {
public:
    explicit ManualTimeSource(double start = 0.0);

    double now() const override { return now_; }

    bool set(double seconds);
    bool advance(double seconds);

private:
    double now_;
};

} // namespace kwibo::platform
