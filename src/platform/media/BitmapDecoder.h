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
// the bytes and returns at once; each frame decodes what was queued before it
// and sends each job's event. Bytes are untrusted: the format is chosen by
// its signature alone (anything else is refused), the size the header claims
// is checked before anything is decoded, and libpng / libjpeg run within
// DecodeLimits' memory, chunk and scan limits. The decoder listens to the
// clock only while jobs wait, so an idle loop can sleep.
class BitmapDecoder : public Trackable {
public:
    static constexpr int kMaxSide = DecodeLimits{}.maxSide;

    explicit BitmapDecoder(FrameClock& clock);
    BitmapDecoder(const BitmapDecoder&) = delete;
    BitmapDecoder& operator=(const BitmapDecoder&) = delete;
    ~BitmapDecoder() override;

    std::shared_ptr<BitmapDecodeJob> decode(std::vector<std::uint8_t> bytes);
    std::size_t numPending() const { return pending_.size(); }

    // The same checks and decoding, now. An empty bitmap and `error` set on failure.
    static Bitmap decodeNow(std::span<const std::uint8_t> bytes, std::string& error);

private:
    void onFrame(double seconds);

    FrameClock& clock_;
    std::deque<std::shared_ptr<BitmapDecodeJob>> pending_;
    Connection frame_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace kwibo::platform
