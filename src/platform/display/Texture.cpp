/*
 * Makes textures that are views on shared pixels: each holds a source, a region of it in pixels,
 * and a scale from points to pixels. The fromBitmap() overload that takes over its bitmap builds
 * the source, and the copying overload and fromColor() go through it, while fromTexture() adds
 * another view on an existing source. Sharing shapes disposal, since the source belongs to the
 * whole family of views.
 */
#include "platform/display/Texture.h"

#include "platform/debug/DebugConsole.h"
#include "platform/display/Bitmap.h"
#include "platform/display/TextureSource.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace kwibo::platform {

Texture::Texture(std::shared_ptr<TextureSource> source, Rectangle pixelRegion, float scale, bool isSub)
    : source_(std::move(source)), pixelRegion_(pixelRegion), scale_(scale), isSub_(isSub)
{}

Texture::~Texture() = default;

std::shared_ptr<Texture> Texture::fromBitmap(const Bitmap& bitmap, float scale)
{
    // Copies the pixels first, because the other overload takes them out of the bitmap it is
    // given.
    Bitmap copy = bitmap.isEmpty()
                      ? Bitmap{}
                      : Bitmap::fromPixels(bitmap.width(), bitmap.height(), bitmap.pixels(), bitmap.transparent());
    return fromBitmap(std::move(copy), scale);
}

std::shared_ptr<Texture> Texture::fromBitmap(Bitmap&& bitmap, float scale)
{
    // Written as a negated comparison so that NaN is refused along with zero and negatives.
    if (!(scale > 0.0f) || !std::isfinite(scale)) {
        DebugConsole::line("Texture: refused scale " + std::to_string(scale));
        scale = 1.0f;
    }
    if (bitmap.isEmpty()) {
        DebugConsole::line("Texture: made from an empty bitmap");
    }
    const int w = bitmap.width();
    const int h = bitmap.height();
    const bool transparent = bitmap.transparent();
    auto source = std::make_shared<TextureSource>(bitmap.releasePixels(), w, h, transparent);
    const Rectangle region{0, 0, static_cast<float>(source->width()), static_cast<float>(source->height())};
    return std::shared_ptr<Texture>(new Texture(std::move(source), region, scale, false));
}

std::shared_ptr<Texture> Texture::fromTexture(const std::shared_ptr<Texture>& parent, const Rectangle& region)
{
    if (!parent) {
        DebugConsole::line("Texture: sub-texture of no texture");
        return fromBitmap(Bitmap{});
    }
    const float s = parent->scale_;
    // The region is in the parent's points, its own in source pixels. With scale 2 and a parent at
    // (10, 10), the region (5, 5, 20, 20) becomes (20, 20, 40, 40). Adding the parent's offset
    // makes sub-textures of sub-textures work.
    const Rectangle wanted{parent->pixelRegion_.x + region.x * s, parent->pixelRegion_.y + region.y * s,
                           region.width * s, region.height * s};
    Rectangle cut = wanted.intersection(parent->pixelRegion_);
    if (!(cut == wanted)) {
        DebugConsole::line("Texture: sub-texture region reaches outside its parent; cut to fit");
    }
    return std::shared_ptr<Texture>(new Texture(parent->source_, cut, s, true));
}

std::shared_ptr<Texture> Texture::fromColor(float width, float height, std::uint32_t argb, bool transparent,
                                            float scale)
{
    // Rounded up so the colour covers the whole size: 10.5 points at 1.5 make 16 pixels.
    const int w = static_cast<int>(std::ceil(width * scale));
    const int h = static_cast<int>(std::ceil(height * scale));
    return fromBitmap(Bitmap(w, h, transparent, argb), scale);
}

bool Texture::transparent() const
{
    return source_->transparent();
}

void Texture::dispose()
{
    // A sub-texture retires only itself, leaving the pixels to its siblings. Disposing a full
    // texture disposes the source, and every view on it then reports disposed().
    if (isSub_) {
        ownDisposed_ = true;
        return;
    }
    source_->dispose();
}

bool Texture::disposed() const
{
    return ownDisposed_ || source_->disposed();
}

std::optional<std::uint32_t> Texture::uniformColor() const
{
    if (disposed()) {
        return std::nullopt;
    }
    // The outer optional says whether the pixels were examined, the inner one holds the answer.
    // "Not uniform" is thus remembered too, and the scan runs once.
    if (!uniform_) {
        const auto px = source_->pixels(static_cast<int>(pixelRegion_.x), static_cast<int>(pixelRegion_.y),
                                        nativeWidth(), nativeHeight());
        std::optional<std::uint32_t> result;
        if (!px.empty() && std::all_of(px.begin(), px.end(), [&px](std::uint32_t p) { return p == px.front(); })) {
            result = px.front();
        }
        uniform_ = result;
    }
    return *uniform_;
}

} // namespace kwibo::platform
