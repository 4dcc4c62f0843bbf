#include "platform/media/BitmapDecodeJob.h"

#include "platform/media/BitmapDecoder.h"

namespace kwibo::platform {

void BitmapDecodeJob::run()
{
    std::string error;
    bitmap_ = BitmapDecoder::decodeNow(bytes_, error);
    if (bitmap_.isEmpty()) {
        error_ = error.empty() ? "BitmapDecoder: no pixels" : error;
    }
    bytes_ = {};
    done_ = true;
}

} // namespace kwibo::platform
