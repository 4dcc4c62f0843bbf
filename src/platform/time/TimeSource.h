#pragma once

#include <chrono>

namespace kwibo::platform {

// A monotonic time in seconds. Only differences between readings mean
// anything; the origin is the source's own.
class TimeSource {
public:
    virtual ~TimeSource() = default;
    virtual double now() const = 0;
};

// The machine's steady clock, in seconds since the source was made.
class SystemTimeSource final : public TimeSource {
public:
    double now() const override;

private:
    std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
};

// A time that moves only when told to, for tests. It never goes backwards:
// a set() to an earlier time and a negative advance() are ignored.
class ManualTimeSource final : public TimeSource {
public:
    explicit ManualTimeSource(double start = 0.0) : now_(start) {}

    double now() const override { return now_; }
    void set(double seconds);
    void advance(double seconds);

private:
    double now_;
};

} // namespace kwibo::platform
