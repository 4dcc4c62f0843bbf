#pragma once

#include <cstdint>

namespace kwibo::platform {

// Clock time inside the clocks: whole nanoseconds, so that stepped times add
// up exactly (ten steps of 0.1 s make exactly 1 s). Public interfaces take
// and give seconds as double; these convert.
using Ticks = std::int64_t;

inline constexpr Ticks kTicksPerSecond = 1'000'000'000;

// Seconds to ticks, rounded to the nearest nanosecond. Negative values and
// NaN give 0; values beyond about 30 years are held at that (a "never").
Ticks toTicks(double seconds);

inline double toSeconds(Ticks ticks)
{
    return static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond);
}

} // namespace kwibo::platform
