/*
 * Fills a rectangle in one colour through the SDL renderer, blended by the object's alpha.
 */
#include "platform/display/NativeShape.h"

#include "platform/display/RenderContext.h"

#include <SDL.h>

#include <cmath>

namespace kwibo::platform {

// A size that is negative, zero, NaN or infinite becomes 0. The colour keeps its low 24 bits, so
// 0xFF112233 is stored as 0x112233.
NativeShape::NativeShape(float width, float height, std::uint32_t color)
    : width_(std::isfinite(width) && width > 0 ? width : 0.0f),
      height_(std::isfinite(height) && height > 0 ? height : 0.0f), color_(color & 0xFFFFFF)
{}

void NativeShape::setColor(std::uint32_t rgb)
{
    if ((rgb & 0xFFFFFF) != color_) {
        color_ = rgb & 0xFFFFFF;
        changed();
    }
}

void NativeShape::draw(RenderContext& context)
{
    SDL_Renderer* r = context.renderer();
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    // The red shift needs no mask, because color_ is held to 24 bits.
    SDL_SetRenderDrawColor(r, static_cast<Uint8>(color_ >> 16), static_cast<Uint8>((color_ >> 8) & 0xFF),
                           static_cast<Uint8>(color_ & 0xFF), static_cast<Uint8>(std::lround(alpha() * 255.0f)));
    const SDL_FRect rect{x(), y(), width(), height()};
    SDL_RenderFillRectF(r, &rect);
}

} // namespace kwibo::platform
