/*
 * Keeps pixels in memory and their copy on one renderer at a time. handle() creates the SDL
 * texture on demand and registers this source with the context; dropHandle() undoes both, and
 * dispose() and the destructor go through it.
 */
#include "platform/display/TextureSource.h"

#include "platform/debug/DebugConsole.h"
#include "platform/display/RenderContext.h"

#include <SDL.h>

#include <string>
#include <utility>

namespace kwibo::platform {

TextureSource::TextureSource(std::vector<std::uint32_t> argb, int width, int height, bool transparent)
    : pixels_(std::move(argb)), width_(width), height_(height), transparent_(transparent)
{
    // A pixel count that does not fit the size, such as 3 for 2 x 2, leaves a 0 x 0 source that
    // counts as disposed, so handle() never uploads from too short a vector.
    if (pixels_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) || width_ <= 0 ||
        height_ <= 0) {
        pixels_.clear();
        width_ = 0;
        height_ = 0;
        disposed_ = true;
    }
}

TextureSource::~TextureSource()
{
    dropHandle(true);
}

SDL_Texture* TextureSource::handle(RenderContext& context)
{
    if (disposed_) {
        return nullptr;
    }
    if (handle_ != nullptr && context_ == &context) {
        return handle_;
    }
    dropHandle(true);
    SDL_Texture* t =
        SDL_CreateTexture(context.renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width_, height_);
    // handle_ is still null here, so the next call tries again.
    if (t == nullptr) {
        DebugConsole::line(std::string("Texture: upload refused: ") + SDL_GetError());
        return nullptr;
    }
    // The pitch is in bytes, 4 for each ARGB pixel: a width of 100 gives 400.
    SDL_UpdateTexture(t, nullptr, pixels_.data(), width_ * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    handle_ = t;
    context_ = &context;
    context.track(this);
    return t;
}

void TextureSource::dispose()
{
    dropHandle(true);
    pixels_.clear();
    pixels_.shrink_to_fit();
    disposed_ = true;
}

void TextureSource::dropHandle(bool destroy)
{
    if (handle_ == nullptr) {
        return;
    }
    if (destroy) {
        SDL_DestroyTexture(handle_);
    }
    if (context_ != nullptr) {
        context_->untrack(this);
    }
    handle_ = nullptr;
    context_ = nullptr;
}

} // namespace kwibo::platform
