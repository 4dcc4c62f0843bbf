#pragma once

#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace kwibo::platform {

// A block of w x h pixels, each a 32-bit ARGB word (0xAARRGGBB), rows from
// the top. An opaque bitmap keeps every alpha at 0xFF whatever is written.
// A bitmap of a refused size (0, negative or beyond kMaxSide / kMaxPixels)
// is empty and says so with a debug line.
class Bitmap {
public:
    static constexpr int kMaxSide = 8192;
    static constexpr std::int64_t kMaxPixels = 4096LL * 4096LL;

    Bitmap() = default;
    Bitmap(int width, int height, bool transparent = true, std::uint32_t fillColor = 0xFFFFFFFF);

    // A copy of any SDL surface's pixels; transparent when the surface has an
    // alpha channel or a colour key. A null or unconvertible surface gives an
    // empty bitmap.
    static Bitmap fromSurface(SDL_Surface* surface);
    // Takes w x h ARGB words, rows from the top; a wrong count gives an empty bitmap.
    static Bitmap fromPixels(int width, int height, std::vector<std::uint32_t> argb, bool transparent = true);
    // A new ARGB8888 surface holding a copy (the caller frees it); null when empty.
    SDL_Surface* toSurface() const;

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    bool isEmpty() const { return width_ == 0 || height_ == 0; }

    void fill(std::uint32_t argb);
    // Outside the bitmap: reads 0, writes are ignored.
    std::uint32_t getPixel32(int x, int y) const;
    void setPixel32(int x, int y, std::uint32_t argb);

    // Frees the pixels; the bitmap is then empty.
    void dispose();
    // Hands the pixels over without a copy; the bitmap is then empty.
    std::vector<std::uint32_t> releasePixels();

    const std::uint32_t* data() const { return pixels_.data(); }
    std::uint32_t* data() { return pixels_.data(); }
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }

private:
    std::uint32_t normalise(std::uint32_t argb) const { return transparent_ ? argb : (argb | 0xFF000000u); }

    int width_ = 0;
    int height_ = 0;
    bool transparent_ = true;
    std::vector<std::uint32_t> pixels_;
};

} // namespace kwibo::platform
