#pragma once

#include "platform/time/TimeSource.h"

#include <chrono>

namespace kwibo::platform {

// The real clock: seconds since this object was made, from steady_clock.
class SystemTimeSource : public TimeSource {
public:
    SystemTimeSource();

    double now() const override;

private:
    std::chrono::steady_clock::time_point origin_;
};

} // namespace kwibo::platform
