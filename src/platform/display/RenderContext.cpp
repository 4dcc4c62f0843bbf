/*
 * Owns an SDL renderer and keeps the set of texture sources with a copy on it, so those copies can
 * be dropped together.
 */
#include "platform/display/RenderContext.h"

#include "platform/display/TextureSource.h"

#include <SDL.h>

#include <vector>

namespace kwibo::platform {

RenderContext::RenderContext(SDL_Renderer* renderer) : renderer_(renderer) {}

RenderContext::~RenderContext()
{
    // The renderer frees its textures itself.
    const std::vector<TextureSource*> sources(uploaded_.begin(), uploaded_.end());
    // Looping over a copy stays valid even if dropHandle() calls untrack(), which erases from the
    // set.
    for (auto* s : sources) {
        s->dropHandle(false);
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
}

void RenderContext::deviceReset()
{
    const std::vector<TextureSource*> sources(uploaded_.begin(), uploaded_.end());
    for (auto* s : sources) {
        s->dropHandle(true);
    }
    // Dispatched last, so listeners run after the old handles were dropped.
    restored_.dispatch();
}

void RenderContext::track(TextureSource* source)
{
    uploaded_.insert(source);
    // Counts uploads over the whole lifetime; untrack() does not lower it.
    ++uploads_;
}

void RenderContext::untrack(TextureSource* source)
{
    uploaded_.erase(source);
}

} // namespace kwibo::platform
