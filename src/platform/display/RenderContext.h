#pragma once

#include "platform/signals/Signal.h"

#include <cstdint>
#include <unordered_set>

struct SDL_Renderer;

namespace kwibo::platform {

class TextureSource;

// One SDL renderer and the textures uploaded to it. When the renderer loses
// its device every texture is uploaded again on its next use, from what its
// source kept for that (see TextureSource).
class RenderContext {
public:
    // Takes ownership of `renderer` (destroyed with the context).
    explicit RenderContext(SDL_Renderer* renderer);
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;
    ~RenderContext();

    SDL_Renderer* renderer() const { return renderer_; }
    // The software renderer keeps its textures in plain memory, where a
    // device reset cannot reach them.
    bool isSoftware() const { return software_; }
    // Whether an uploaded texture's pixels can be lost with the device: then
    // its source keeps a way to make them again. Off for the software
    // renderer; tests turn it on to play a GPU renderer.
    bool canLoseDevice() const { return canLoseDevice_; }
    void setCanLoseDevice(bool value) { canLoseDevice_ = value; }

    // The device was reset: drop every uploaded copy. Fires restored() once done.
    void deviceReset();
    Signal<>& restored() { return restored_; }

    // Counters for tests and benchmarks.
    std::uint64_t uploads() const { return uploads_; }
    std::size_t liveUploads() const { return uploaded_.size(); }
    // Bytes of pixels of the textures uploaded now: the renderer's copies,
    // and what their sources still hold beside them.
    std::size_t uploadedBytes() const;
    std::size_t heldBesideBytes() const;

private:
    friend class TextureSource;
    void track(TextureSource* source);
    void untrack(TextureSource* source);

    SDL_Renderer* renderer_;
    bool software_ = false;
    bool canLoseDevice_ = true;
    std::unordered_set<TextureSource*> uploaded_;
    std::uint64_t uploads_ = 0;
    Signal<> restored_;
};

} // namespace kwibo::platform
