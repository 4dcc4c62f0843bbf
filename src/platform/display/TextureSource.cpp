/*
 * Moves an image's pixels between this object's own vector, a renderer texture and a packed or
 * restorable form, so that few copies exist at once. handle() makes the texture on first use from
 * pixels_ or from gather(), and afterUpload() then drops pixels_. From there reads go through
 * readHandle() when the texture can be locked, otherwise through the packed copy or the restorer.
 * releaseHandle() brings the pixels back where it can before the texture goes, while dropHandle()
 * only forgets it. An empty pixels_ is therefore the normal state after an upload, and disposed_
 * alone marks a source with nothing to draw.
 */
#include "platform/display/TextureSource.h"

#include "platform/debug/DebugConsole.h"
#include "platform/display/RenderContext.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace kwibo::platform {

namespace {

// Large images go up in bands of about this size.
constexpr std::size_t kUploadBandBytes = std::size_t{256} * 1024;

} // namespace

TextureSource::TextureSource(std::vector<std::uint32_t> argb, int width, int height, bool transparent)
    : pixels_(std::move(argb)), width_(width), height_(height), transparent_(transparent)
{
    // A word count that differs from width times height, or a size of zero or less, leaves an
    // empty source that is disposed from the start, so later code can index rows without checking
    // again.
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
    // dropHandle rather than releaseHandle: reading the pixels back would be wasted here, but the
    // context must still be told to untrack this pointer.
    dropHandle(true);
}

std::size_t TextureSource::heldBytes() const
{
    return pixels_.size() * sizeof(std::uint32_t) + packed_.bytes();
}

bool TextureSource::readHandle(int x, int y, int w, int h, std::vector<std::uint32_t>& out) const
{
    // readable_ is set only for textures made with streaming access, the only kind SDL lets us
    // lock.
    if (handle_ == nullptr || !readable_) {
        return false;
    }
    const SDL_Rect rect{x, y, w, h};
    void* data = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(handle_, &rect, &data, &pitch) != 0) {
        DebugConsole::line(std::string("Texture: cannot read the renderer's copy: ") + SDL_GetError());
        return false;
    }
    out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // Copied row by row because the locked rows lie pitch bytes apart, which may be more than w *
    // 4; the output has no gaps.
    for (int row = 0; row < h; ++row) {
        std::memcpy(out.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w),
                    static_cast<const unsigned char*>(data) + static_cast<std::ptrdiff_t>(row) * pitch,
                    static_cast<std::size_t>(w) * sizeof(std::uint32_t));
    }
    SDL_UnlockTexture(handle_);
    return true;
}

std::vector<std::uint32_t> TextureSource::gather() const
{
    if (disposed_) {
        return {};
    }
    // The order matters: our own pixels first, then the texture, then the packed copy, and the
    // restorer last. An empty result means that none of them could deliver.
    if (!pixels_.empty()) {
        return pixels_;
    }
    std::vector<std::uint32_t> out;
    if (readHandle(0, 0, width_, height_, out)) {
        return out;
    }
    if (!packed_.empty()) {
        return packed_.unpack();
    }
    if (restorer_) {
        out = restorer_();
        // A restorer result of another size is refused, since callers index it by width_ and
        // height_.
        if (out.size() == static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
            return out;
        }
    }
    return {};
}

std::vector<std::uint32_t> TextureSource::pixels() const
{
    return gather();
}

std::vector<std::uint32_t> TextureSource::pixels(int x, int y, int w, int h) const
{
    const int x0 = std::clamp(x, 0, width_);
    const int y0 = std::clamp(y, 0, height_);
    // The right edge is worked out from the unclamped x, so a region starting left of the image
    // loses that part instead of sliding right: x = -5, w = 8 gives x0 = 0, x1 = 3, three columns.
    const int x1 = std::clamp(x + std::max(w, 0), x0, width_);
    const int y1 = std::clamp(y + std::max(h, 0), y0, height_);
    const int cw = x1 - x0;
    const int ch = y1 - y0;
    std::vector<std::uint32_t> out;
    if (disposed_ || cw == 0 || ch == 0) {
        return out;
    }
    // Reads just the region from the texture, sparing a copy of the whole image. On failure out is
    // still empty and the code below can fill it.
    if (pixels_.empty() && readHandle(x0, y0, cw, ch, out)) {
        return out;
    }
    // Ours, or the whole made again and cut.
    std::vector<std::uint32_t> made;
    const std::vector<std::uint32_t>* whole = &pixels_;
    if (pixels_.empty()) {
        made = gather();
        if (made.empty()) {
            return out;
        }
        whole = &made;
    }
    out.reserve(static_cast<std::size_t>(cw) * static_cast<std::size_t>(ch));
    for (int row = y0; row < y1; ++row) {
        const auto begin = whole->begin() + static_cast<std::ptrdiff_t>(row) * width_ + x0;
        out.insert(out.end(), begin, begin + cw);
    }
    return out;
}

SDL_Texture* TextureSource::handle(RenderContext& context)
{
    if (disposed_) {
        return nullptr;
    }
    // A texture belongs to the renderer that made it, so the cached one serves only the same
    // context.
    if (handle_ != nullptr && context_ == &context) {
        return handle_;
    }
    // Must come before pixels_ is looked at: moving to another context may read the old texture
    // back into pixels_.
    releaseHandle(true);
    std::vector<std::uint32_t> made;
    const std::vector<std::uint32_t>* px = &pixels_;
    if (pixels_.empty()) {
        made = gather();
        if (made.empty()) {
            // Retrying every frame would not bring them back.
            DebugConsole::line("Texture: its pixels could not be made again; it draws nothing");
            // Disposing makes later calls return null at the first check, without running the
            // restorer again.
            dispose();
            return nullptr;
        }
        px = &made;
    }
    const bool keepsOwn = !context.canLoseDevice();
    SDL_Texture* t =
        SDL_CreateTexture(context.renderer(), SDL_PIXELFORMAT_ARGB8888,
                          keepsOwn ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width_, height_);
    if (t == nullptr) {
        DebugConsole::line(std::string("Texture: upload refused: ") + SDL_GetError());
        // Pixels that were just remade are kept, so the next attempt need not unpack or restore
        // them again.
        if (pixels_.empty()) {
            pixels_ = std::move(made);
        }
        return nullptr;
    }
    // Banding destroys pixels_ as it goes, so it is used only when afterUpload will not need them
    // for packing, and when they are our own vector. The limit is 512 KiB held: a 512 x 256 image
    // is 524288 bytes and just qualifies.
    if (keepsOwn && px == &pixels_ && heldBytes() >= 2 * kUploadBandBytes) {
        uploadReleasing(t);
    } else {
        SDL_UpdateTexture(t, nullptr, px->data(), width_ * 4);
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    handle_ = t;
    readable_ = keepsOwn;
    context_ = &context;
    context.track(this);
    afterUpload(context);
    return t;
}

void TextureSource::uploadReleasing(SDL_Texture* t)
{
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * sizeof(std::uint32_t);
    // A 1024-pixel row is 4096 bytes, giving 64 rows a band. A row longer than the band size would
    // give 0, so at least one row is taken and the loop always advances.
    const int bandRows = std::max(1, static_cast<int>(kUploadBandBytes / rowBytes));
    const auto* bytes = reinterpret_cast<const unsigned char*>(pixels_.data());
#ifdef __linux__
    // The start is rounded up to a page boundary, as the first page may also hold memory that is
    // not ours: with 4096-byte pages, address 5000 becomes 8192.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // The first whole page not yet given back.
    std::uintptr_t released = (reinterpret_cast<std::uintptr_t>(bytes) + page - 1) / page * page;
#endif
    for (int y = 0; y < height_; y += bandRows) {
        const int rows = std::min(bandRows, height_ - y);
        const SDL_Rect band{0, y, width_, rows};
        SDL_UpdateTexture(t, &band, bytes + static_cast<std::size_t>(y) * rowBytes, static_cast<int>(rowBytes));
#ifdef __linux__
        // Rows the renderer has now: their pages go back to the system at
        // once, so a large image is never held twice while it uploads.
        // Nothing reads them again; the vector is freed right after.
        const std::uintptr_t done =
            (reinterpret_cast<std::uintptr_t>(bytes) + static_cast<std::size_t>(y + rows) * rowBytes) / page * page;
        // The end was rounded down, since its last page may hold rows still to upload. A small
        // band may complete no page; without this test the unsigned difference could wrap.
        if (done > released) {
            // NOLINTNEXTLINE(performance-no-int-to-ptr): page-aligned addresses are worked out as integers
            madvise(reinterpret_cast<void*>(released), done - released, MADV_DONTNEED);
            released = done;
        }
#endif
    }
}

void TextureSource::afterUpload(const RenderContext& context)
{
    // Packing has to happen before pixels_ is cleared below. With a restorer or an earlier packed
    // copy there is already a way back.
    if (context.canLoseDevice() && !restorer_ && packed_.empty()) {
        packed_ = PixelRuns(pixels_);
    }
    if (!context.canLoseDevice()) {
        packed_.clear();
    }
    pixels_.clear();
    // clear() alone keeps the capacity, and with it the memory.
    pixels_.shrink_to_fit();
}

void TextureSource::dispose()
{
    dropHandle(true);
    pixels_.clear();
    pixels_.shrink_to_fit();
    packed_.clear();
    restorer_ = {};
    disposed_ = true;
}

void TextureSource::releaseHandle(bool destroy)
{
    // Nothing is read back when pixels_ still holds the image or the source is disposed. If the
    // read fails, gather() has the packed copy or the restorer left.
    if (handle_ != nullptr && pixels_.empty() && !disposed_) {
        std::vector<std::uint32_t> back;
        if (readHandle(0, 0, width_, height_, back)) {
            pixels_ = std::move(back);
        }
    }
    dropHandle(destroy);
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
    readable_ = false;
    // A new texture starts with SDL's default modulation, so the remembered value would no longer
    // hold.
    modulationKnown_ = false;
}

} // namespace kwibo::platform
