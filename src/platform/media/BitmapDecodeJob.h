#pragma once

#include "platform/display/Bitmap.h"
#include "platform/media/DecodeLimits.h"
#include "platform/media/MediaJob.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kwibo::platform {

// One decode request of a BitmapDecoder. Dispatches MediaEventType::Complete
// (then bitmap() holds the pixels) or MediaEventType::IoError (a
// DataEvent<std::string> with the reason), once, on a frame after the
// request. Dropping the job loses only its result.
class BitmapDecodeJob : public MediaJob {
public:
    explicit BitmapDecodeJob(std::vector<std::uint8_t> bytes, const DecodeLimits& limits = {});

    const Bitmap& bitmap() const { return bitmap_; }
    // Moves the pixels out; the job's bitmap is then empty.
    Bitmap takeBitmap() { return std::move(bitmap_); }

private:
    friend class BitmapDecoder;
    // Decodes and frees the input bytes; the event is sent by the decoder.
    void run();
    // What decoding costs, in source pixels, from the size the header
    // claims (0 for bytes refused before decoding).
    std::int64_t cost() const { return cost_; }

    std::vector<std::uint8_t> bytes_;
    DecodeLimits limits_;
    std::int64_t cost_ = 0;
    Bitmap bitmap_;
};

} // namespace kwibo::platform
