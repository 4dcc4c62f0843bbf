#pragma once

#include "platform/debug/InstanceCounter.h"

#include <cstdint>
#include <vector>

struct SDL_Texture;

namespace kwibo::platform {

class RenderContext;

// The pixels behind one or more textures, with their copy on a renderer.
// The pixels are kept after upload, so a renderer that loses its device
// gets them again; the upload happens on first use by a renderer.
class TextureSource {
public:
    TextureSource(std::vector<std::uint32_t> argb, int width, int height, bool transparent);
    TextureSource(const TextureSource&) = delete;
    TextureSource& operator=(const TextureSource&) = delete;
    ~TextureSource();

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    bool disposed() const { return disposed_; }
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }

    // The renderer's copy, uploaded now if missing; null once disposed or when
    // the renderer refuses it.
    SDL_Texture* handle(RenderContext& context);
    bool uploaded() const { return handle_ != nullptr; }

    // Frees pixels and the renderer's copy; later draws draw nothing.
    void dispose();

private:
    friend class RenderContext;
    // Drops the renderer's copy (destroying it when `destroy`); the next use uploads again.
    void dropHandle(bool destroy);

    std::vector<std::uint32_t> pixels_;
    int width_;
    int height_;
    bool transparent_;
    bool disposed_ = false;
    RenderContext* context_ = nullptr;
    SDL_Texture* handle_ = nullptr;
    [[no_unique_address]] InstanceCounter<TextureSource> counted_;
};

} // namespace kwibo::platform
