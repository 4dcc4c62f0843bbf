/*
 * Draws one bitmap straight through SDL at its scaled pixel size. The constructor hands the pixels
 * to a TextureSource, which draw asks for an SDL texture each time. Smoothing is only recorded by
 * its setter and reaches the texture at the next draw.
 */
#include "platform/display/NativeBitmap.h"

#include "platform/display/Bitmap.h"
#include "platform/display/RenderContext.h"
#include "platform/display/TextureSource.h"

#include <SDL.h>

#include <cmath>

namespace kwibo::platform {

NativeBitmap::NativeBitmap(const Bitmap& bitmap, bool smoothing)
    : source_(std::make_unique<TextureSource>(bitmap.pixels(), bitmap.width(), bitmap.height(), bitmap.transparent())),
      smoothing_(smoothing)
{}

NativeBitmap::~NativeBitmap() = default;

void NativeBitmap::setSmoothing(bool v)
{
    if (v != smoothing_) {
        smoothing_ = v;
        changed();
    }
}

float NativeBitmap::width() const
{
    return static_cast<float>(source_->width()) * scaleX();
}

float NativeBitmap::height() const
{
    return static_cast<float>(source_->height()) * scaleY();
}

void NativeBitmap::draw(RenderContext& context)
{
    SDL_Texture* t = source_->handle(context);
    if (t == nullptr) {
        return;
    }
    SDL_SetTextureScaleMode(t, smoothing_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // SDL takes alpha as 0 to 255, so 0.5 rounds to 128. This bypasses source_, hence the call
    // that follows.
    SDL_SetTextureAlphaMod(t, static_cast<Uint8>(std::lround(alpha() * 255.0f)));
    source_->forgetModulation();
    const SDL_FRect dst{x(), y(), width(), height()};
    SDL_RenderCopyF(context.renderer(), t, nullptr, &dst);
}

} // namespace kwibo::platform
