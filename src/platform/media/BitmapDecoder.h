#pragma once

#include "platform/display/Bitmap.h"
#include "platform/media/BitmapDecodeJob.h"
#include "platform/media/DecodeLimits.h"
#include "platform/signals/Connection.h"
#include "platform/signals/Trackable.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kwibo::platform {

class FrameClock;

// Turns PNG and JPEG file bytes into bitmaps on later frames: decode() queues
// the bytes and returns at once; each frame decodes, in order, what was
// queued before it, up to a budget of source pixels (always at least one
// job), and sends each job's event; the rest wait for the next frames, so a
// long queue never stalls one frame. Bytes are untrusted: the format is
// chosen by its signature alone (anything else is refused), the size the
// header claims is checked before anything is decoded, and libpng / libjpeg
// run within DecodeLimits' memory, chunk and scan limits. The decoder
// listens to the clock only while jobs wait, so an idle loop can sleep.
class BitmapDecoder : public Trackable {
public:
    static constexpr int kMaxSide = DecodeLimits{}.maxSide;
    // Source pixels decoded per frame: about 10 ms of work, a 1024 x 1024
    // picture.
    static constexpr std::int64_t kFramePixels = 1024 * 1024;

    explicit BitmapDecoder(FrameClock& clock, std::int64_t framePixels = kFramePixels);
    BitmapDecoder(const BitmapDecoder&) = delete;
    BitmapDecoder& operator=(const BitmapDecoder&) = delete;
    ~BitmapDecoder() override;

    std::shared_ptr<BitmapDecodeJob> decode(std::vector<std::uint8_t> bytes, const DecodeLimits& limits = {});
    std::size_t numPending() const { return pending_.size(); }

    // The same checks and decoding, now. An empty bitmap and `error` set on failure.
    static Bitmap decodeNow(std::span<const std::uint8_t> bytes, std::string& error, const DecodeLimits& limits = {});

private:
    void onFrame(double seconds);

    FrameClock& clock_;
    std::int64_t framePixels_;
    std::deque<std::shared_ptr<BitmapDecodeJob>> pending_;
    Connection frame_;
};

} // namespace kwibo::platform
