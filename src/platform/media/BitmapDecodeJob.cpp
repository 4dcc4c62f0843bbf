/*
 * Works out a decode job's cost from the image header when the job is built, then decodes in run()
 * and records the outcome for dispatchOutcome() to send.
 */
#include "platform/media/BitmapDecodeJob.h"

#include "platform/media/BitmapDecoder.h"
#include "platform/media/ImageHeader.h"

namespace kwibo::platform {

BitmapDecodeJob::BitmapDecodeJob(std::vector<std::uint8_t> bytes, const DecodeLimits& limits)
    : bytes_(std::move(bytes)), limits_(limits)
{
    const auto header = ImageHeader::read(bytes_);
    // A header that is unreadable or over the limit leaves the cost at 0, as decodeNow() refuses
    // such bytes without decoding.
    if (header && header->width > 0 && header->height > 0 && header->width <= limits.maxSide &&
        header->height <= limits.maxSide) {
        cost_ = std::int64_t{header->width} * header->height;
    }
}

void BitmapDecodeJob::run()
{
    std::string error;
    bitmap_ = BitmapDecoder::decodeNow(bytes_, error, limits_);
    if (bitmap_.isEmpty() && error.empty()) {
        error = "BitmapDecoder: no pixels";
    }
    bytes_ = {};
    markDone(bitmap_.isEmpty() ? std::move(error) : std::string());
}

} // namespace kwibo::platform
