#pragma once

#include "platform/display/Rectangle.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace kwibo::platform {

class Bitmap;
class TextureSource;

// An image to draw, measured in points: its pixels divided by its scale.
// A texture is either a whole bitmap's pixels or a region of another
// texture (a sub-texture, e.g. an atlas entry), sharing its pixels. Textures
// are shared by the objects that show them (std::shared_ptr); disposing one
// frees its pixels at once, and the objects still showing it draw nothing.
// No mipmaps are made.
class Texture {
public:
    // Copies the bitmap's pixels: the caller may dispose the bitmap at once.
    // An empty bitmap or a scale that is not positive gives an empty texture
    // (and a debug line).
    static std::shared_ptr<Texture> fromBitmap(const Bitmap& bitmap, float scale = 1.0f);
    // Takes the bitmap's pixels over without a copy (the bitmap is left empty).
    static std::shared_ptr<Texture> fromBitmap(Bitmap&& bitmap, float scale = 1.0f);
    // A region of `parent` in the parent's points; the part outside the parent
    // is cut off (with a debug line).
    static std::shared_ptr<Texture> fromTexture(const std::shared_ptr<Texture>& parent, const Rectangle& region);
    // w x h points of one ARGB colour (alpha kept only when `transparent`).
    static std::shared_ptr<Texture> fromColor(float width, float height, std::uint32_t argb, bool transparent = true,
                                              float scale = 1.0f);

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    float width() const { return pixelRegion_.width / scale_; }
    float height() const { return pixelRegion_.height / scale_; }
    float scale() const { return scale_; }
    int nativeWidth() const { return static_cast<int>(pixelRegion_.width); }
    int nativeHeight() const { return static_cast<int>(pixelRegion_.height); }
    // The region in the source's pixels.
    const Rectangle& pixelRegion() const { return pixelRegion_; }
    bool transparent() const;
    bool isSubTexture() const { return isSub_; }

    // A root texture frees its pixels (every sub-texture of it goes blank);
    // a sub-texture only stops drawing itself. Twice does nothing.
    void dispose();
    bool disposed() const;

    TextureSource* source() const { return source_.get(); }

    // The colour of every pixel of the region when they are all the same
    // (so a tiled copy can be drawn as one stretched quad); computed once.
    std::optional<std::uint32_t> uniformColor() const;

private:
    Texture(std::shared_ptr<TextureSource> source, Rectangle pixelRegion, float scale, bool isSub);

    std::shared_ptr<TextureSource> source_;
    Rectangle pixelRegion_;
    float scale_;
    bool isSub_;
    bool ownDisposed_ = false;
    mutable std::optional<std::optional<std::uint32_t>> uniform_;
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace kwibo::platform
