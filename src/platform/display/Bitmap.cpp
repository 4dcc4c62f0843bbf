/*
 * Keeps a block of pixels in memory and converts it from and to SDL surfaces. The constructor,
 * fromSurface() and fromPixels() test the size before they allocate or take over pixels, and a
 * refused size leaves the bitmap at 0 x 0. Rows are stored without gaps, so a pixel's index is y *
 * width + x. dispose() and releasePixels() reset both sides together with the pixels, which keeps
 * isEmpty() in step with the storage.
 */
#include "platform/display/Bitmap.h"

#include "platform/debug/DebugConsole.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace kwibo::platform {

namespace {

// The product is formed in 64 bits. 8192 x 2048 is exactly the 16,777,216 pixels allowed, while
// 8192 x 8192 passes both side limits and fails on the product.
bool sizeAllowed(int w, int h)
{
    return w > 0 && h > 0 && w <= Bitmap::kMaxSide && h <= Bitmap::kMaxSide &&
           static_cast<std::int64_t>(w) * h <= Bitmap::kMaxPixels;
}

} // namespace

Bitmap::Bitmap(int width, int height, bool transparent, std::uint32_t fillColor) : transparent_(transparent)
{
    if (!sizeAllowed(width, height)) {
        DebugConsole::line("Bitmap: refused size " + std::to_string(width) + " x " + std::to_string(height));
        return;
    }
    width_ = width;
    height_ = height;
    // normalise() reads transparent_, which the initialiser list has already set, so an opaque
    // bitmap starts with alpha 0xFF even for a fill colour without it.
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), normalise(fillColor));
}

Bitmap Bitmap::fromSurface(SDL_Surface* surface)
{
    if (surface == nullptr) {
        DebugConsole::line("Bitmap: no surface");
        return {};
    }
    if (!sizeAllowed(surface->w, surface->h)) {
        DebugConsole::line("Bitmap: refused surface size " + std::to_string(surface->w) + " x " +
                           std::to_string(surface->h));
        return {};
    }
    // Read from the source surface: the converted copy has an alpha channel in every case and
    // could no longer tell.
    const bool hasAlpha = SDL_ISPIXELFORMAT_ALPHA(surface->format->format) || SDL_HasColorKey(surface) == SDL_TRUE ||
                          (surface->format->palette != nullptr && surface->format->Amask != 0);
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (converted == nullptr) {
        DebugConsole::line(std::string("Bitmap: cannot convert surface: ") + SDL_GetError());
        return {};
    }
    Bitmap out(converted->w, converted->h, hasAlpha, 0);
    SDL_LockSurface(converted);
    for (int y = 0; y < converted->h; ++y) {
        // pitch counts bytes and may be larger than width * 4, so the row start is computed on a
        // byte pointer.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(converted->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * converted->pitch);
        std::uint32_t* dst = out.pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width_);
        for (int x = 0; x < converted->w; ++x) {
            dst[x] = out.normalise(row[x]);
        }
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return out;
}

Bitmap Bitmap::fromPixels(int width, int height, std::vector<std::uint32_t> argb, bool transparent)
{
    // The size test comes first, so a negative side is never cast to an unsigned count.
    if (!sizeAllowed(width, height) ||
        argb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        DebugConsole::line("Bitmap: refused " + std::to_string(argb.size()) + " pixels for " + std::to_string(width) +
                           " x " + std::to_string(height));
        return {};
    }
    Bitmap out;
    out.width_ = width;
    out.height_ = height;
    out.transparent_ = transparent;
    out.pixels_ = std::move(argb);
    // The words were moved in as they came, so an opaque bitmap has its alphas forced here.
    if (!transparent) {
        for (auto& p : out.pixels_) {
            p |= 0xFF000000u;
        }
    }
    return out;
}

SDL_Surface* Bitmap::toSurface() const
{
    if (isEmpty()) {
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) {
        return nullptr;
    }
    SDL_LockSurface(s);
    for (int y = 0; y < height_; ++y) {
        // One copy per row, because the surface may pad its rows while pixels_ does not.
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                    pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_),
                    static_cast<std::size_t>(width_) * 4);
    }
    SDL_UnlockSurface(s);
    return s;
}

void Bitmap::fill(std::uint32_t argb)
{
    std::fill(pixels_.begin(), pixels_.end(), normalise(argb));
}

std::uint32_t Bitmap::getPixel32(int x, int y) const
{
    // Tested before the casts, which would turn a negative coordinate into a huge index. In a
    // bitmap 4 wide, (2, 1) is index 1 * 4 + 2 = 6.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Bitmap::setPixel32(int x, int y, std::uint32_t argb)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
        normalise(argb);
}

void Bitmap::dispose()
{
    pixels_.clear();
    // clear() alone keeps the capacity; this asks the vector to give the memory back.
    pixels_.shrink_to_fit();
    width_ = 0;
    height_ = 0;
}

std::vector<std::uint32_t> Bitmap::releasePixels()
{
    std::vector<std::uint32_t> out = std::move(pixels_);
    // A moved-from vector is valid but its content is unspecified, so it is emptied explicitly.
    pixels_.clear();
    width_ = 0;
    height_ = 0;
    return out;
}

} // namespace kwibo::platform
