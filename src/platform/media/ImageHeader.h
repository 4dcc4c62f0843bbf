#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kwibo::platform {

// The format and pixel size an image file claims in its header, read without
// decoding, so that untrusted bytes can be refused before any allocation.
struct ImageHeader {
    std::string format; // "png" or "jpeg"
    int width = 0;
    int height = 0;

    // nullopt for bytes that are neither PNG nor JPEG (by their signature), or
    // that end before the size.
    static std::optional<ImageHeader> read(std::span<const std::uint8_t> bytes);
};

} // namespace kwibo::platform
