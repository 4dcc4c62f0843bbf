/*
 * Runs one queued decode and turns its result into the job's finished state.
 */
#include "platform/media/BitmapDecodeJob.h"

#include "platform/media/BitmapDecoder.h"

namespace kwibo::platform {

void BitmapDecodeJob::run()
{
    std::string error;
    bitmap_ = BitmapDecoder::decodeNow(bytes_, error);
    // failed() needs a non-empty reason, so an empty bitmap must not end without one.
    if (bitmap_.isEmpty() && error.empty()) {
        error = "BitmapDecoder: no pixels";
    }
    bytes_ = {};
    markDone(bitmap_.isEmpty() ? std::move(error) : std::string());
}

} // namespace kwibo::platform
