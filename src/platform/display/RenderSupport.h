#pragma once

#include "platform/display/Matrix.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace kwibo::platform {

class RenderContext;
class Texture;
class TextureSource;

// The painter one frame is drawn with. It keeps the current transform (local
// points to target pixels) and alpha while the display list is walked, and
// gathers quads into batches: consecutive quads of one texture become one
// SDL_RenderGeometry call. On the software renderer an upright quad (no
// rotation, skew or mirroring) goes as a direct copy or fill instead: that
// renderer turns such geometry into the same copy anyway, after looking for
// it triangle by triangle.
//
// Custom display objects draw through drawQuad in their render(): any number
// of quads, each with its own transform, colour and alpha (a particle
// system draws all its particles of one texture in one batch).
class RenderSupport {
public:
    // Points map to pixels at `pixelsPerPoint`, point (0, 0) at `originPixels`.
    RenderSupport(RenderContext& context, float pixelsPerPoint, Point originPixels = {});
    RenderSupport(const RenderSupport&) = delete;
    RenderSupport& operator=(const RenderSupport&) = delete;
    ~RenderSupport();

    RenderContext& context() { return context_; }
    float pixelsPerPoint() const { return pixelsPerPoint_; }

    // The current local-to-pixels transform and the accumulated alpha.
    const Matrix& matrix() const { return state_[depth_].matrix; }
    float alpha() const { return state_[depth_].alpha; }
    // Enters a child space: `local` is the child's transform in the current
    // space. Inline, as it runs once per object drawn.
    void push(const Matrix& local, float alpha)
    {
        if (depth_ + 1 == state_.size()) {
            state_.resize(state_.size() * 2);
        }
        const State& top = state_[depth_];
        state_[depth_ + 1] = State{local.then(top.matrix), top.alpha * alpha};
        ++depth_;
    }
    void pop()
    {
        if (depth_ > 0) {
            --depth_;
        }
    }

    // Limits drawing to `local` (current local points; its axis-aligned
    // pixel bounds, cut to the clip already in force). Returns false when
    // nothing can be seen through it; pair every call with popClip().
    bool pushClip(const Rectangle& local);
    void popClip();

    // A w x h quad at `dest` (current local points) showing `region` (the
    // texture's points) of `texture`, tinted by `rgb` (0xFFFFFF keeps the
    // texture's colours) at `alpha` times the accumulated alpha. A null
    // texture fills with the colour. A disposed texture draws nothing.
    void drawQuad(const Texture* texture, const Rectangle& dest, const Rectangle& region, std::uint32_t rgb,
                  float alpha);
    // The same with an explicit transform (local points to pixels) instead of
    // the current one.
    void drawQuad(const Texture* texture, const Matrix& toPixels, const Rectangle& dest, const Rectangle& region,
                  std::uint32_t rgb, float alpha);
    // The whole texture at its own size, its top-left corner at (x, y).
    void drawTexture(const Texture& texture, float x, float y, std::uint32_t rgb = 0xFFFFFF, float alpha = 1.0f);
    void fillRect(const Rectangle& dest, std::uint32_t rgb, float alpha);

    // Sends the pending batch to the renderer.
    void flush();

    // Upright quads as direct copies (default: on the software renderer).
    bool directCopies() const { return directCopies_; }
    void setDirectCopies(bool on);

    std::uint64_t drawCalls() const { return drawCalls_; }
    std::uint64_t quads() const { return quads_; }

    // Sees every quad as sent (the benchmark replays them with plain SDL calls).
    using QuadRecorder = std::function<void(SDL_Texture*, const SDL_Vertex*)>;
    void setRecorder(QuadRecorder recorder) { recorder_ = std::move(recorder); }

private:
    // An upright quad straight to the renderer; false when `m` is not upright.
    // `source` (null for a fill) is uploaded as `handle`.
    bool copyDirect(TextureSource* source, SDL_Texture* handle, const Matrix& m, const Rectangle& dest, float u0,
                    float v0, float u1, float v1, SDL_Color color);

    struct State {
        Matrix matrix;
        float alpha = 1.0f;
    };

    RenderContext& context_;
    float pixelsPerPoint_;
    // The spaces entered, the current one at depth_ (the vector only grows).
    std::vector<State> state_;
    std::size_t depth_ = 0;
    // Pixel clips in force, innermost last; the target's own clip first.
    std::vector<SDL_Rect> clips_;
    bool baseClipped_ = false;
    SDL_Texture* batchTexture_ = nullptr;
    TextureSource* batchSource_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    bool directCopies_ = false;
    std::uint64_t drawCalls_ = 0;
    std::uint64_t quads_ = 0;
    QuadRecorder recorder_;
};

} // namespace kwibo::platform
