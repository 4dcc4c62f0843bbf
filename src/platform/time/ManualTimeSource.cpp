/*
 * Keeps a time that code sets by hand; both ways of moving it check their argument first, so a
 * refused call leaves the reading untouched.
 */
#include "platform/time/ManualTimeSource.h"

#include "platform/debug/DebugConsole.h"

#include <cmath>
#include <string>

namespace kwibo::platform {

// A finite negative start is kept.
ManualTimeSource::ManualTimeSource(double start) : now_(std::isfinite(start) ? start : 0.0) {}

bool ManualTimeSource::set(double seconds)
{
    // The finite check matters for NaN, which would pass the comparison. Setting the current time
    // again succeeds.
    if (!std::isfinite(seconds) || seconds < now_) {
        DebugConsole::line("ManualTimeSource: refused to set time to " + std::to_string(seconds));
        return false;
    }
    now_ = seconds;
    return true;
}

bool ManualTimeSource::advance(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0.0) {
        DebugConsole::line("ManualTimeSource: refused to advance by " + std::to_string(seconds));
        return false;
    }
    now_ += seconds;
    return true;
}

} // namespace kwibo::platform
