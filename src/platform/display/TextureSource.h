#pragma once

#include "platform/debug/InstanceCounter.h"
#include "platform/display/PixelRuns.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct SDL_Texture;

namespace kwibo::platform {

class RenderContext;

// The pixels behind one or more textures, with their copy on a renderer.
// The pixels are held once: ours until the upload on first use, then the
// renderer's. A renderer that cannot lose its device (the software one)
// keeps the only copy and hands it back when asked; for one that can, the
// source keeps a way to make them again: its restorer (the asset file it
// came from, decoded again) or, without one, a packed copy (PixelRuns).
class TextureSource {
public:
    // The pixels made again, w x h ARGB words; empty when that failed.
    using Restorer = std::function<std::vector<std::uint32_t>()>;

    TextureSource(std::vector<std::uint32_t> argb, int width, int height, bool transparent);
    TextureSource(const TextureSource&) = delete;
    TextureSource& operator=(const TextureSource&) = delete;
    ~TextureSource();

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    bool disposed() const { return disposed_; }

    // Where the pixels can be made again after a lost device; set before
    // the first upload.
    void setRestorer(Restorer restorer) { restorer_ = std::move(restorer); }
    bool hasRestorer() const { return static_cast<bool>(restorer_); }

    // A copy of the pixels (of the w x h region at x, y), from wherever they
    // are held; empty once disposed or when they cannot be had.
    std::vector<std::uint32_t> pixels() const;
    std::vector<std::uint32_t> pixels(int x, int y, int w, int h) const;
    // Bytes of pixels this source holds itself (not the renderer's copy).
    std::size_t heldBytes() const;

    // The renderer's copy, uploaded now if missing; null once disposed or when
    // the renderer refuses it.
    SDL_Texture* handle(RenderContext& context);
    bool uploaded() const { return handle_ != nullptr; }

    // Frees pixels and the renderer's copy; later draws draw nothing.
    void dispose();

    // The colour and alpha modulation (0xRRGGBBAA) last set on the
    // renderer's copy, so that an unchanged one is not set again; whoever
    // sets it otherwise (geometry, a native bitmap) forgets it.
    bool hasModulation(std::uint32_t rgba) const { return modulationKnown_ && modulation_ == rgba; }
    void noteModulation(std::uint32_t rgba)
    {
        modulation_ = rgba;
        modulationKnown_ = true;
    }
    void forgetModulation() { modulationKnown_ = false; }

private:
    friend class RenderContext;
    // Drops the renderer's copy (destroying it when `destroy`); the next use uploads again.
    void dropHandle(bool destroy);
    // The renderer's copy goes away (a device reset, a renderer destroyed):
    // when it is the only one left and can still be read, it is read back first.
    void releaseHandle(bool destroy);
    // The whole pixels from ours, the renderer's, the restorer or the packed copy.
    std::vector<std::uint32_t> gather() const;
    bool readHandle(int x, int y, int w, int h, std::vector<std::uint32_t>& out) const;
    // Uploads our pixels to `t` band by band, giving each band's memory back
    // as it goes (our pixels are dropped right after).
    void uploadReleasing(SDL_Texture* t);
    // After an upload: hold no more than the renderer needs us to.
    void afterUpload(const RenderContext& context);

    std::vector<std::uint32_t> pixels_;
    PixelRuns packed_;
    Restorer restorer_;
    int width_;
    int height_;
    bool transparent_;
    bool disposed_ = false;
    RenderContext* context_ = nullptr;
    SDL_Texture* handle_ = nullptr;
    // The renderer's copy can be read back (a streaming texture of a
    // renderer that cannot lose it).
    bool readable_ = false;
    bool modulationKnown_ = false;
    std::uint32_t modulation_ = 0;
    [[no_unique_address]] InstanceCounter<TextureSource> counted_;
};

} // namespace kwibo::platform
