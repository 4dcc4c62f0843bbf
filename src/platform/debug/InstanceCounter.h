#pragma once

#include <atomic>
#include <cstdint>

namespace kwibo::platform {

// How many objects of T are alive, for the benchmarks that look for leaks
// (textures, display objects, listeners, screens left behind after a walk
// through the app). A member of T: one relaxed atomic add per construction
// and destruction, no storage in T.
template <typename T> class InstanceCounter {
public:
    InstanceCounter() { count_.fetch_add(1, std::memory_order_relaxed); }
    InstanceCounter(const InstanceCounter&) : InstanceCounter() {}
    InstanceCounter& operator=(const InstanceCounter&) { return *this; }
    ~InstanceCounter() { count_.fetch_sub(1, std::memory_order_relaxed); }

    static std::int64_t live() { return count_.load(std::memory_order_relaxed); }

private:
    inline static std::atomic<std::int64_t> count_{0};
};

} // namespace kwibo::platform
