#pragma once

namespace kwibo::platform {

// A monotonic clock in seconds. Only differences between readings matter.
class TimeSource {
public:
    TimeSource() = default;
    TimeSource(const TimeSource&) = delete;
    TimeSource& operator=(const TimeSource&) = delete;
    virtual ~TimeSource() = default;

    virtual double now() const = 0;
};

} // namespace kwibo::platform
