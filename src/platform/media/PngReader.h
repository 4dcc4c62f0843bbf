#pragma once

#include "platform/display/Bitmap.h"
#include "platform/media/DecodeLimits.h"

#include <cstdint>
#include <span>
#include <string>

namespace kwibo::platform {

// Decodes one PNG file with libpng into ARGB pixels (any colour type and bit
// depth, interlaced or not; 16-bit samples are scaled to 8). The limits are
// set before libpng reads a byte: the size from the header, a budget for
// libpng's own allocations, a cap per chunk and on kept chunks. Ancillary
// chunks other than transparency are skipped unread. Data that ends before
// the image does is an error, never a wait. With the limits' fitSide a
// larger image is shrunk row by row as it is read, interlaced or not.
class PngReader {
public:
    // An empty bitmap and `error` set to the reason on failure.
    static Bitmap read(std::span<const std::uint8_t> bytes, const DecodeLimits& limits, std::string& error);
};

} // namespace kwibo::platform
