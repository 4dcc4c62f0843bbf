#include "platform/media/BitmapDecoder.h"

#include "platform/media/ImageHeader.h"
#include "platform/time/FrameClock.h"

#include <SDL.h>
#include <SDL_image.h>

namespace kwibo::platform {

BitmapDecoder::BitmapDecoder(FrameClock& clock) : clock_(clock) {}

BitmapDecoder::~BitmapDecoder()
{
    *alive_ = false;
    frame_.disconnect();
}

std::shared_ptr<BitmapDecodeJob> BitmapDecoder::decode(std::vector<std::uint8_t> bytes)
{
    auto job = std::make_shared<BitmapDecodeJob>(std::move(bytes));
    pending_.push_back(job);
    // Listening only while there is work lets an idle loop sleep.
    if (!frame_.connected()) {
        frame_ = clock_.onFrame().add(*this, [this](double seconds) { onFrame(seconds); });
    }
    return job;
}

Bitmap BitmapDecoder::decodeNow(std::span<const std::uint8_t> bytes, std::string& error)
{
    const auto header = ImageHeader::read(bytes);
    if (!header) {
        error = "BitmapDecoder: not an image of a known format (" + std::to_string(bytes.size()) + " bytes)";
        return {};
    }
    if (header->width <= 0 || header->height <= 0 || header->width > kMaxSide || header->height > kMaxSide) {
        error = "BitmapDecoder: refused " + header->format + " of " + std::to_string(header->width) + " x " +
                std::to_string(header->height) + " pixels";
        return {};
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (surface == nullptr) {
        error = "BitmapDecoder: cannot decode " + header->format + ": " + IMG_GetError();
        return {};
    }
    // The header may lie about the size; the decoded one counts.
    if (surface->w > kMaxSide || surface->h > kMaxSide) {
        error = "BitmapDecoder: decoded size " + std::to_string(surface->w) + " x " + std::to_string(surface->h) +
                " refused";
        SDL_FreeSurface(surface);
        return {};
    }
    Bitmap bitmap = Bitmap::fromSurface(surface);
    SDL_FreeSurface(surface);
    if (bitmap.isEmpty()) {
        error = "BitmapDecoder: cannot convert the decoded " + header->format;
    }
    return bitmap;
}

void BitmapDecoder::onFrame(double)
{
    if (pending_.empty()) {
        return;
    }
    // Jobs queued by the listeners below wait for the next frame.
    std::deque<std::shared_ptr<BitmapDecodeJob>> batch;
    batch.swap(pending_);
    frame_.disconnect();
    auto alive = alive_;
    for (auto& job : batch) {
        job->run();
    }
    for (auto& job : batch) {
        job->dispatchOutcome();
        if (!*alive) {
            return;
        }
    }
}

} // namespace kwibo::platform
