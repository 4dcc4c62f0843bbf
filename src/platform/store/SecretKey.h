#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kwibo::platform {

// A 32-byte symmetric key that wipes itself: on destruction and when moved
// from. It cannot be copied, so no stray copies linger in memory.
class SecretKey {
public:
    static constexpr std::size_t kSize = 32;

    SecretKey();
    ~SecretKey();
    SecretKey(SecretKey&& other) noexcept;
    SecretKey& operator=(SecretKey&& other) noexcept;
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;

    // Fresh key from the system's random source; needs Sodium::ready().
    static SecretKey random();

    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }

private:
    void wipe();

    std::array<std::uint8_t, kSize> bytes_;
};

} // namespace kwibo::platform
