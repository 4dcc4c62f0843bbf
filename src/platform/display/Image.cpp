/*
 * Draws one texture at its own size, tinted by a colour. The setters request a redraw only on a
 * real change; without a texture, bounds are empty and nothing is drawn.
 */
#include "platform/display/Image.h"

#include "platform/display/RenderSupport.h"

namespace kwibo::platform {

Image::Image(TexturePtr texture) : texture_(std::move(texture)) {}

void Image::setTexture(TexturePtr texture)
{
    if (texture == texture_) {
        return;
    }
    texture_ = std::move(texture);
    setRequiresRedraw();
}

void Image::setColor(std::uint32_t rgb)
{
    // Masked before comparing, so 0xFF112233 equals 0x112233.
    rgb &= 0xFFFFFF;
    if (rgb != color_) {
        color_ = rgb;
        setRequiresRedraw();
    }
}

Rectangle Image::localBounds() const
{
    if (!texture_) {
        return {};
    }
    return {0, 0, texture_->width(), texture_->height()};
}

void Image::render(RenderSupport& support)
{
    if (texture_) {
        support.drawTexture(*texture_, 0, 0, color_, 1.0f);
    }
}

} // namespace kwibo::platform
