#pragma once

#include "platform/display/Bitmap.h"
#include "platform/media/DecodeLimits.h"

#include <cstdint>
#include <span>
#include <string>

namespace kwibo::platform {

// Decodes one JPEG file with libjpeg(-turbo) into opaque ARGB pixels:
// baseline or progressive, colour, greyscale or (Adobe) CMYK. The size is
// checked once the header is read and before any image buffer exists;
// libjpeg's whole-image buffers stay within the working-memory limit and a
// progressive file within the scan limit. Data that ends before the end
// marker is an error, never a wait or a grey fill; so is any data libjpeg
// finds corrupt (its warnings). With the limits' fitSide a larger image is
// shrunk while it is decoded: by libjpeg's own 1/2, 1/4 or 1/8 scaling,
// then row by row to the size asked for.
class JpegReader {
public:
    // An empty bitmap and `error` set to the reason on failure.
    static Bitmap read(std::span<const std::uint8_t> bytes, const DecodeLimits& limits, std::string& error);
};

} // namespace kwibo::platform
