#pragma once

#include "platform/display/Bitmap.h"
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
    explicit BitmapDecodeJob(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    const Bitmap& bitmap() const { return bitmap_; }
    // Moves the pixels out; the job's bitmap is then empty.
    Bitmap takeBitmap() { return std::move(bitmap_); }

private:
    friend class BitmapDecoder;
    // Decodes and frees the input bytes; the event is sent by the decoder.
    void run();

    std::vector<std::uint8_t> bytes_;
    Bitmap bitmap_;
};

} // namespace kwibo::platform
