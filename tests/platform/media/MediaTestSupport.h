/*
 * Gives the media tests an SDL_image encoder and decoder to compare with, and a bitmap pattern
 * whose pixels reveal their own position.
 */
#pragma once

#include "platform/display/Bitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <vector>

namespace kwibo::platform::testing {

// Reference PNG bytes from SDL_image, independent of the encoder under test.
inline std::vector<std::uint8_t> referencePng(const Bitmap& bitmap)
{
    // Room for the raw pixels plus 4096 bytes for headers and for data that does not compress.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(bitmap.width() * bitmap.height()) * 4 + 4096);
    SDL_Surface* surface = bitmap.toSurface();
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    // The 0 keeps the stream open, since its position afterwards is the only record of the file's
    // length. A failed save gives an empty vector.
    const int rc = IMG_SavePNG_RW(surface, rw, 0);
    const auto size = SDL_RWtell(rw);
    SDL_RWclose(rw);
    SDL_FreeSurface(surface);
    buffer.resize(rc == 0 && size > 0 ? static_cast<std::size_t>(size) : 0);
    return buffer;
}

inline Bitmap decodeWithSdl(const std::vector<std::uint8_t>& bytes)
{
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = IMG_Load_RW(rw, 1);
    Bitmap out = Bitmap::fromSurface(surface);
    SDL_FreeSurface(surface);
    return out;
}

// A bitmap whose every pixel differs from its neighbours.
inline Bitmap patternBitmap(int w, int h, bool transparent)
{
    Bitmap b(w, h, transparent, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Pixel (2, 1) gets alpha 17 and becomes 0x11020103. Alpha wraps at 256, so (34, 6)
            // has alpha 0 with a nonzero colour.
            const auto alpha = transparent ? static_cast<std::uint32_t>((x * 7 + y * 3) & 0xFF) : 0xFFu;
            b.setPixel32(x, y,
                         (alpha << 24) | (static_cast<std::uint32_t>(x & 0xFF) << 16) |
                             (static_cast<std::uint32_t>(y & 0xFF) << 8) | static_cast<std::uint32_t>((x ^ y) & 0xFF));
        }
    }
    return b;
}

} // namespace kwibo::platform::testing
