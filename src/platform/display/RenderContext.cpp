/*
 * Keeps the set of sources uploaded to one renderer. Teardown and device reset walk it to release
 * their handles, and the byte counters add up over it.
 */
#include "platform/display/RenderContext.h"

#include "platform/display/TextureSource.h"

#include <SDL.h>

#include <vector>

namespace kwibo::platform {

RenderContext::RenderContext(SDL_Renderer* renderer) : renderer_(renderer)
{
    SDL_RendererInfo info{};
    if (renderer_ != nullptr && SDL_GetRendererInfo(renderer_, &info) == 0) {
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    // Without a renderer, or when the query fails, software_ is still false and the device counts
    // as one that can be lost.
    canLoseDevice_ = !software_;
}

RenderContext::~RenderContext()
{
    // The renderer frees its textures itself; a texture that outlives it
    // takes its pixels back first when the renderer held the only copy.
    const std::vector<TextureSource*> sources(uploaded_.begin(), uploaded_.end());
    for (auto* s : sources) {
        s->releaseHandle(false);
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
}

void RenderContext::deviceReset()
{
    // Walks a copy: an untrack() during the loop erases from the set and would invalidate its
    // iterators.
    const std::vector<TextureSource*> sources(uploaded_.begin(), uploaded_.end());
    for (auto* s : sources) {
        s->releaseHandle(true);
    }
    restored_.dispatch();
}

std::size_t RenderContext::uploadedBytes() const
{
    std::size_t total = 0;
    for (const auto* s : uploaded_) {
        // Four bytes a pixel, widened before multiplying so that large sizes do not overflow int.
        total += static_cast<std::size_t>(s->width()) * static_cast<std::size_t>(s->height()) * 4;
    }
    return total;
}

std::size_t RenderContext::heldBesideBytes() const
{
    std::size_t total = 0;
    for (const auto* s : uploaded_) {
        total += s->heldBytes();
    }
    return total;
}

void RenderContext::track(TextureSource* source)
{
    uploaded_.insert(source);
    // Counts calls and is not lowered by untrack(), unlike the size of the set.
    ++uploads_;
}

void RenderContext::untrack(TextureSource* source)
{
    uploaded_.erase(source);
}

} // namespace kwibo::platform
