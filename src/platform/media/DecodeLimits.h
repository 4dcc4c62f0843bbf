#pragma once

#include <cstddef>

namespace kwibo::platform {

// What decoding one image may cost. Image bytes are untrusted: every limit is
// set before the image library starts, and anything beyond one is a decode
// error, not an allocation.
struct DecodeLimits {
    // Widest and tallest image accepted, in pixels (the pixels themselves
    // then take at most maxSide * maxSide * 4 bytes).
    int maxSide = 4096;
    // Working memory of the image library for one image, beside the pixels.
    std::size_t maxLibraryBytes = 32u << 20;
    // Largest single PNG chunk other than image data (text, profiles...).
    std::size_t maxChunkBytes = 1u << 20;
    // Ancillary PNG chunks kept at most.
    int maxChunks = 32;
    // Scans of a progressive JPEG; each re-reads the whole image.
    int maxScans = 100;
    // When positive: a larger image is shrunk while it is decoded to fit
    // within fitSide x fitSide pixels, its shape kept, so that its full-size
    // pixels never exist; a smaller one keeps its size. 0: full size.
    int fitSide = 0;
};

} // namespace kwibo::platform
