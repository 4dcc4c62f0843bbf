/*
 * Reports time elapsed since construction on steady_clock, so changes to the system's wall clock
 * do not shift it.
 */
#include "platform/time/SystemTimeSource.h"

namespace kwibo::platform {

SystemTimeSource::SystemTimeSource() : origin_(std::chrono::steady_clock::now()) {}

double SystemTimeSource::now() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

} // namespace kwibo::platform
