/*
 * Fits a texture into a square slot by working out the drawn size once, in the constructor, and
 * using it for both bounds and drawing.
 */
#include "app/view/sidemenu/AvatarImage.h"

#include "platform/display/RenderSupport.h"

#include <algorithm>
#include <utility>

namespace kwibo {

AvatarImage::AvatarImage(platform::TexturePtr texture, float size) : platform::Image(std::move(texture))
{
    // The pixels' own shape; a texture's size in points would carry the
    // rounding of its scale into the slot.
    const int pixelWidth = this->texture() ? this->texture()->nativeWidth() : 0;
    // The parameter of the same name has already been moved from, so this-> is needed to reach the
    // image's own texture.
    const int pixelHeight = this->texture() ? this->texture()->nativeHeight() : 0;
    const int longest = std::max(pixelWidth, pixelHeight);
    // With 200 by 100 pixels and a size of 40 this gives 40 by 20. The longer side takes size
    // itself, free of float rounding; without a texture both stay 0.
    if (longest > 0) {
        _width = pixelWidth == longest ? size : size * static_cast<float>(pixelWidth) / static_cast<float>(longest);
        _height = pixelHeight == longest ? size : size * static_cast<float>(pixelHeight) / static_cast<float>(longest);
    }
}

// Covers an image destroyed without a call to dispose().
AvatarImage::~AvatarImage()
{
    if (texture()) {
        texture()->dispose();
    }
}

void AvatarImage::dispose()
{
    if (texture()) {
        texture()->dispose();
    }
    platform::Image::dispose();
}

platform::Rectangle AvatarImage::localBounds() const
{
    return {0.0f, 0.0f, _width, _height};
}

void AvatarImage::render(platform::RenderSupport& support)
{
    if (texture()) {
        support.drawQuad(texture().get(), {0.0f, 0.0f, _width, _height},
                         {0.0f, 0.0f, texture()->width(), texture()->height()}, color(), 1.0f);
    }
}

} // namespace kwibo
