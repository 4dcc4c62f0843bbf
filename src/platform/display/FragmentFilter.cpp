/*
 * Draws a blurred, single-colour silhouette beneath an object and caches it as a texture.
 * renderObject() calls rebuild() when the cache is invalid or the pixel scale has changed, draws
 * the cached texture if there is one, then draws the object. rebuild() renders the object
 * offscreen, reads the pixels back, blurs their alpha and writes the colour in. When no silhouette
 * can be made, the object is still drawn.
 */
#include "platform/display/FragmentFilter.h"

#include "platform/debug/DebugConsole.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/RenderContext.h"
#include "platform/display/RenderSupport.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kwibo::platform {

namespace {

constexpr int kPasses = 3;
constexpr int kMaxSide = 4096;

// One running-sum box pass along rows (stride 1) or columns (stride w).
void boxPass(const std::vector<float>& in, std::vector<float>& out, int w, int h, int r, bool horizontal)
{
    const int len = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    const float norm = 1.0f / static_cast<float>(2 * r + 1);
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) -> std::size_t {
            return horizontal ? static_cast<std::size_t>(line) * w + i : static_cast<std::size_t>(i) * w + line;
        };
        float sum = 0.0f;
        for (int i = -r; i <= r; ++i) {
            if (i >= 0 && i < len) {
                sum += in[at(i)];
            }
        }
        for (int i = 0; i < len; ++i) {
            out[at(i)] = sum * norm;
            const int add = i + r + 1;
            const int sub = i - r;
            if (add < len) {
                sum += in[at(add)];
            }
            if (sub >= 0) {
                sum -= in[at(sub)];
            }
        }
    }
}

} // namespace

// Non-finite arguments fall back to defaults before they can reach the pixel sizes. The colour is
// cut to 24 bits because rebuild() ORs the alpha into the top byte.
FragmentFilter::FragmentFilter(std::uint32_t color, float alpha, float blur, float strength, float offsetX,
                               float offsetY)
    : color_(color & 0xFFFFFF), alpha_(std::clamp(std::isfinite(alpha) ? alpha : 1.0f, 0.0f, 1.0f)),
      blur_(std::isfinite(blur) ? std::clamp(blur, 0.0f, 64.0f) : 0.0f),
      strength_(std::isfinite(strength) ? std::clamp(strength, 0.0f, 255.0f) : 1.0f),
      offsetX_(std::isfinite(offsetX) ? offsetX : 0.0f), offsetY_(std::isfinite(offsetY) ? offsetY : 0.0f)
{}

FragmentFilter::~FragmentFilter() = default;

int FragmentFilter::boxRadius(float pixelsPerPoint) const
{
    // Three passes of radius r spread like a gaussian of sigma ~ r.
    return std::max(0, static_cast<int>(std::lround(blur_ * pixelsPerPoint / 2.0f)));
}

void FragmentFilter::renderObject(DisplayObject& object, RenderSupport& support)
{
    // The texture has a fixed resolution, so a new scale needs a new one even when the object is
    // unchanged.
    if (!valid_ || builtScale_ != support.pixelsPerPoint()) {
        rebuild(object, support);
    }
    if (output_) {
        const float pps = support.pixelsPerPoint();
        Matrix m = support.matrix();
        // Added to the translation after the object's own transform, so rotating or scaling the
        // object doesn't turn or stretch the offset.
        m.tx += offsetX_ * pps;
        m.ty += offsetY_ * pps;
        support.drawQuad(output_.get(), m, outputRect_, Rectangle{0, 0, output_->width(), output_->height()}, 0xFFFFFF,
                         support.alpha());
    }
    object.render(support);
}

void FragmentFilter::rebuild(DisplayObject& object, RenderSupport& support)
{
    // Set before the early returns, so an empty or oversized object isn't tried again every frame,
    // only after invalidate() or a scale change.
    valid_ = true;
    builtScale_ = support.pixelsPerPoint();
    output_.reset();
    const Rectangle lb = object.getBounds(&object);
    if (lb.isEmpty()) {
        return;
    }
    const float pps = support.pixelsPerPoint();
    const int r = boxRadius(pps);
    // Each pass spreads alpha by r pixels, so three passes need 3r, plus one clear pixel. With
    // blur 4 at 2 pixels per point, r is 4 and pad is 13; 100 points of width become 200 + 26 =
    // 226 pixels.
    const int pad = kPasses * r + 1;
    const int w = static_cast<int>(std::ceil(lb.width * pps)) + 2 * pad;
    const int h = static_cast<int>(std::ceil(lb.height * pps)) + 2 * pad;
    if (w > kMaxSide || h > kMaxSide) {
        DebugConsole::line("FragmentFilter: object too large to filter; drawn without it");
        return;
    }
    // Pending drawing has to reach the current target before the target is switched.
    support.flush();
    SDL_Renderer* renderer = support.context().renderer();
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (target == nullptr || SDL_SetRenderTarget(renderer, target) != 0) {
        DebugConsole::line(std::string("FragmentFilter: no offscreen target: ") + SDL_GetError());
        if (target != nullptr) {
            SDL_DestroyTexture(target);
        }
        return;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    {
        // Puts the top left of the bounds at (pad, pad): with lb.x = -5, scale 2 and pad 13 the
        // origin is 23, and the left edge lands at -10 + 23 = 13.
        RenderSupport inner(support.context(), pps,
                            Point{static_cast<float>(pad) - lb.x * pps, static_cast<float>(pad) - lb.y * pps});
        object.render(inner);
        inner.flush();
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    SDL_SetRenderTarget(renderer, previous);
    SDL_DestroyTexture(target);
    ++renders_;

    std::vector<float> a(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        a[i] = static_cast<float>(pixels[i] >> 24) / 255.0f;
    }
    if (r > 0) {
        std::vector<float> tmp(a.size());
        // Each round goes through tmp and back, so the result ends in a.
        for (int pass = 0; pass < kPasses; ++pass) {
            boxPass(a, tmp, w, h, r, true);
            boxPass(tmp, a, w, h, r, false);
        }
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Strength is clamped before alpha is applied, so alpha caps the result: 0.6 at strength 2
        // gives 1, then 0.5 at alpha 0.5, stored as 128.
        const float v = std::clamp(a[i] * strength_, 0.0f, 1.0f) * alpha_;
        pixels[i] = (static_cast<std::uint32_t>(std::lround(v * 255.0f)) << 24) | color_;
    }
    output_ = Texture::fromBitmap(Bitmap::fromPixels(w, h, std::move(pixels), true), pps);
    // Back in points and grown by the padding, so the silhouette lies exactly under the object
    // before the offset.
    outputRect_ = Rectangle{lb.x - static_cast<float>(pad) / pps, lb.y - static_cast<float>(pad) / pps,
                            static_cast<float>(w) / pps, static_cast<float>(h) / pps};
}

} // namespace kwibo::platform
