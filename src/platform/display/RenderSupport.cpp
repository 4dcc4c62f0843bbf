/*
 * Turns quads in local points into SDL calls. drawQuad works out texture coordinates and colour,
 * then either copyDirect sends an upright quad at once or the quad joins the batch, which goes out
 * when the texture changes, the batch is full, the clip moves or flush() is called. Paint order
 * rests on flushing the batch before anything else touches the renderer. Clips form a stack of
 * pixel rectangles, each already cut to the one below it, so a pushClip needs its popClip even
 * when it returned false.
 */
#include "platform/display/RenderSupport.h"

#include "platform/display/RenderContext.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureSource.h"

#include <algorithm>
#include <cmath>

namespace kwibo::platform {

namespace {

// Big enough that a screen of small quads fills few calls, small enough
// that the vectors stay in cache.
constexpr std::size_t kMaxBatchQuads = 2048;

SDL_Color toColor(std::uint32_t rgb, float alpha)
{
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    // Most quads are opaque: no rounding call for them.
    const auto a8 = a >= 1.0f ? Uint8{255} : static_cast<Uint8>(std::lround(a * 255.0f));
    return SDL_Color{static_cast<Uint8>((rgb >> 16) & 0xFF), static_cast<Uint8>((rgb >> 8) & 0xFF),
                     static_cast<Uint8>(rgb & 0xFF), a8};
}

// The quad's corners clockwise from its top-left, as the renderer takes them.
void corners(const Matrix& m, const Rectangle& dest, SDL_Color color, float u0, float v0, float u1, float v1,
             SDL_Vertex* out)
{
    const float x0 = dest.x;
    const float y0 = dest.y;
    const float x1 = dest.right();
    const float y1 = dest.bottom();
    // Each corner goes through the full matrix by itself, so rotation and skew carry over to the
    // quad.
    out[0] = {{m.a * x0 + m.c * y0 + m.tx, m.b * x0 + m.d * y0 + m.ty}, color, {u0, v0}};
    out[1] = {{m.a * x1 + m.c * y0 + m.tx, m.b * x1 + m.d * y0 + m.ty}, color, {u1, v0}};
    out[2] = {{m.a * x1 + m.c * y1 + m.tx, m.b * x1 + m.d * y1 + m.ty}, color, {u1, v1}};
    out[3] = {{m.a * x0 + m.c * y1 + m.tx, m.b * x0 + m.d * y1 + m.ty}, color, {u0, v1}};
}

} // namespace

RenderSupport::RenderSupport(RenderContext& context, float pixelsPerPoint, Point originPixels)
    : context_(context), pixelsPerPoint_(pixelsPerPoint), directCopies_(context.isSoftware())
{
    // Slot 0 is the base space, from points to target pixels, and pop() stops there. The spare
    // slots let push() go 31 levels deep before it has to grow the vector.
    state_.resize(32);
    state_[0] = State{Matrix{pixelsPerPoint, 0, 0, pixelsPerPoint, originPixels.x, originPixels.y}, 1.0f};
    // The batch buffers grow with use (direct copies need none).
    SDL_SetRenderDrawBlendMode(context_.renderer(), SDL_BLENDMODE_BLEND);
    // A clip set on the target beforehand becomes the bottom entry: later clips are cut to it, and
    // popClip() puts it back but does not remove it.
    baseClipped_ = SDL_RenderIsClipEnabled(context_.renderer()) == SDL_TRUE;
    if (baseClipped_) {
        SDL_Rect base{};
        SDL_RenderGetClipRect(context_.renderer(), &base);
        clips_.push_back(base);
    }
}

RenderSupport::~RenderSupport()
{
    // The last batch has no later quad to push it out, so it is sent here; the context must still
    // be alive.
    flush();
}

bool RenderSupport::pushClip(const Rectangle& local)
{
    // Quads already batched were meant for the clip in force.
    flush();
    const Rectangle px = matrix().transform(local);
    // Edges are rounded, not the width, so clips that share an edge meet without gap or overlap:
    // 0.4 to 10.6 becomes 0 to 11, and a neighbour starting at 10.6 starts at 11.
    const auto left = static_cast<int>(std::lround(px.x));
    const auto top = static_cast<int>(std::lround(px.y));
    SDL_Rect rect{left, top, std::max(0, static_cast<int>(std::lround(px.right())) - left),
                  std::max(0, static_cast<int>(std::lround(px.bottom())) - top)};
    if (!clips_.empty()) {
        SDL_Rect cut{};
        if (SDL_IntersectRect(&rect, &clips_.back(), &cut) == SDL_TRUE) {
            rect = cut;
        } else {
            // No overlap with the clip in force: kept as an empty rectangle, which makes anything
            // nested in it empty too.
            rect = SDL_Rect{rect.x, rect.y, 0, 0};
        }
    }
    // Pushed even when empty, so that the matching popClip() has an entry to take off.
    clips_.push_back(rect);
    if (rect.w <= 0 || rect.h <= 0) {
        // SDL takes an empty clip as "no clip" in some versions: draw nothing instead.
        return false;
    }
    SDL_RenderSetClipRect(context_.renderer(), &rect);
    return true;
}

void RenderSupport::popClip()
{
    const std::size_t base = baseClipped_ ? 1 : 0;
    // A pop without a push is ignored, which keeps the target's own clip in place.
    if (clips_.size() <= base) {
        return;
    }
    // Pending quads belong to the clip about to go, so they are sent while it is still set.
    flush();
    clips_.pop_back();
    // Fall back to the innermost clip that can be drawn through.
    if (clips_.size() == base) {
        SDL_RenderSetClipRect(context_.renderer(), baseClipped_ ? &clips_.back() : nullptr);
    } else if (clips_.back().w > 0 && clips_.back().h > 0) {
        // An empty entry is skipped: it was never given to the renderer, nor was any clip nested
        // in it, so the renderer still holds the last drawable clip.
        SDL_RenderSetClipRect(context_.renderer(), &clips_.back());
    }
}

void RenderSupport::drawQuad(const Texture* texture, const Rectangle& dest, const Rectangle& region, std::uint32_t rgb,
                             float alpha)
{
    // The accumulated alpha is multiplied in here alone. Callers of the overload with an explicit
    // matrix must include it themselves if they want it.
    drawQuad(texture, matrix(), dest, region, rgb, alpha * this->alpha());
}

void RenderSupport::drawQuad(const Texture* texture, const Matrix& m, const Rectangle& dest, const Rectangle& region,
                             std::uint32_t rgb, float alpha)
{
    // Tested before the texture is looked at, so an invisible quad does not ask its source for a
    // handle.
    if (alpha <= 0.0f) {
        return;
    }
    SDL_Texture* handle = nullptr;
    TextureSource* src = nullptr;
    float u0 = 0;
    float v0 = 0;
    float u1 = 0;
    float v1 = 0;
    if (texture != nullptr) {
        if (texture->disposed()) {
            return;
        }
        src = texture->source();
        handle = src->handle(context_);
        if (handle == nullptr) {
            return;
        }
        // From the texture's points to source pixels, then to fractions of the source. With scale
        // 2, a pixel region at x 10 and a source 100 wide, region x 5 to 25 gives u0 = (10 + 10) /
        // 100 = 0.2 and u1 = (10 + 50) / 100 = 0.6.
        const float s = texture->scale();
        const Rectangle& pr = texture->pixelRegion();
        const float sw = static_cast<float>(src->width());
        const float sh = static_cast<float>(src->height());
        u0 = (pr.x + region.x * s) / sw;
        v0 = (pr.y + region.y * s) / sh;
        u1 = (pr.x + region.right() * s) / sw;
        v1 = (pr.y + region.bottom() * s) / sh;
    }
    const SDL_Color color = toColor(rgb, alpha);
    // A false result means nothing was drawn, and the quad takes the batch path below.
    if (directCopies_ && copyDirect(src, handle, m, dest, u0, v0, u1, v1, color)) {
        if (recorder_) {
            SDL_Vertex v[4];
            corners(m, dest, color, u0, v0, u1, v1, v);
            recorder_(handle, v);
        }
        return;
    }
    // A change between a texture and a plain fill (null handle) also ends the batch. The flush
    // must come before the new handle is stored, since it draws with batchTexture_.
    if (handle != batchTexture_ || vertices_.size() >= kMaxBatchQuads * 4) {
        flush();
        batchTexture_ = handle;
        batchSource_ = src;
    }
    const int base = static_cast<int>(vertices_.size());
    vertices_.resize(vertices_.size() + 4);
    corners(m, dest, color, u0, v0, u1, v1, &vertices_[static_cast<std::size_t>(base)]);
    // Two triangles that share the diagonal from corner 0 to corner 2; the second quad of a batch
    // gets 4, 5, 6, 4, 6, 7.
    const int quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices_.insert(indices_.end(), quad, quad + 6);
    ++quads_;
    if (recorder_) {
        // The pointer holds only during the call, as a later quad may make vertices_ reallocate.
        recorder_(handle, &vertices_[static_cast<std::size_t>(base)]);
    }
}

bool RenderSupport::copyDirect(TextureSource* source, SDL_Texture* handle, const Matrix& m, const Rectangle& dest,
                               float u0, float v0, float u1, float v1, SDL_Color color)
{
    // The comparisons are written negated so that NaN fails them as well and is not taken for an
    // upright quad.
    if (m.b != 0.0f || m.c != 0.0f || !(m.a > 0.0f) || !(m.d > 0.0f) || !(dest.width > 0.0f) || !(dest.height > 0.0f)) {
        return false;
    }
    // The same rectangles the renderer would take from the quad's corners.
    const float left = m.a * dest.x + m.tx;
    const float top = m.d * dest.y + m.ty;
    const SDL_FRect d{left, top, (m.a * dest.right() + m.tx) - left, (m.d * dest.bottom() + m.ty) - top};
    SDL_Renderer* r = context_.renderer();
    if (handle == nullptr) {
        // Quads batched earlier lie underneath, so they must reach the renderer before this fill.
        flush();
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(r, &d);
    } else {
        const auto tw = static_cast<float>(source->width());
        const auto th = static_cast<float>(source->height());
        // Casting drops the fraction, and the size is measured from the truncated start: 20.5 to
        // 30.5 gives start 20 and width int(30.5 - 20) = 10.
        const auto sx = static_cast<int>(u0 * tw);
        const auto sy = static_cast<int>(v0 * th);
        const SDL_Rect src{sx, sy, static_cast<int>(u1 * tw - static_cast<float>(sx)),
                           static_cast<int>(v1 * th - static_cast<float>(sy))};
        if (src.w <= 0 || src.h <= 0) {
            // A zero side counts as handled. A negative one, from a region that runs backwards,
            // returns false if the other side is not zero, and the quad is drawn as geometry. Both
            // are decided before the flush, so the batch stays whole.
            return src.w == 0 || src.h == 0; // an empty region shows nothing either way
        }
        flush();
        // Tint and alpha packed into one key, so a repeated tint can skip both SDL calls: 0xFF8000
        // at alpha 128 is 0xFF800080.
        const std::uint32_t rgba = (static_cast<std::uint32_t>(color.r) << 24) |
                                   (static_cast<std::uint32_t>(color.g) << 16) |
                                   (static_cast<std::uint32_t>(color.b) << 8) | color.a;
        if (!source->hasModulation(rgba)) {
            SDL_SetTextureColorMod(handle, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(handle, color.a);
            source->noteModulation(rgba);
        }
        SDL_RenderCopyF(r, handle, &src, &d);
    }
    ++drawCalls_;
    ++quads_;
    return true;
}

void RenderSupport::setDirectCopies(bool on)
{
    // Quads gathered so far are sent before the setting changes.
    flush();
    directCopies_ = on;
}

void RenderSupport::drawTexture(const Texture& texture, float x, float y, std::uint32_t rgb, float alpha)
{
    // The region starts at 0, 0 in the texture's own points; drawQuad adds the offset of its pixel
    // region, so a part of a larger source shows just that part.
    drawQuad(&texture, Rectangle{x, y, texture.width(), texture.height()},
             Rectangle{0, 0, texture.width(), texture.height()}, rgb, alpha);
}

void RenderSupport::fillRect(const Rectangle& dest, std::uint32_t rgb, float alpha)
{
    drawQuad(nullptr, dest, Rectangle{}, rgb, alpha);
}

void RenderSupport::flush()
{
    // Lets callers flush without checking first; an empty batch costs no draw call and is not
    // counted.
    if (vertices_.empty()) {
        return;
    }
    // The renderer may set the texture's modulation for geometry itself.
    if (batchSource_ != nullptr) {
        batchSource_->forgetModulation();
    }
    SDL_RenderGeometry(context_.renderer(), batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    ++drawCalls_;
    // clear() keeps the capacity for the next batch. batchTexture_ stays set too, so a following
    // quad of the same texture starts a new batch without another flush.
    vertices_.clear();
    indices_.clear();
}

} // namespace kwibo::platform
