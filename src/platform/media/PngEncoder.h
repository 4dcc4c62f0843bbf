#pragma once

#include "platform/media/PngEncodeJob.h"
#include "platform/signals/Connection.h"
#include "platform/signals/Trackable.h"

#include <deque>
#include <functional>
#include <memory>

namespace kwibo::platform {

class Bitmap;
class FrameClock;

enum class PngCompression { Fast, Default, Best };

// Encodes bitmaps as PNG files in the background of the app's one thread:
// one image at a time, in request order, a slice per frame. A slice writes
// rows until the current image's budget (1000 / its target frame rate ms) is
// used, measured on the injectable millisecond clock; an image that ends
// early leaves the rest of the budget to the next one. The encoder listens
// to the clock only while images wait, so an idle loop can sleep.
class PngEncoder : public Trackable {
public:
    using MillisecondClock = std::function<double()>;

    // An empty clock uses the steady system clock.
    explicit PngEncoder(FrameClock& clock, MillisecondClock now = {});
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;
    ~PngEncoder() override;

    // Applies to images requested afterwards.
    void setCompression(PngCompression level) { compression_ = level; }
    PngCompression compression() const { return compression_; }

    // Copies the pixels: the caller may dispose the bitmap at once.
    std::shared_ptr<PngEncodeJob> encode(const Bitmap& bitmap,
                                         double targetFrameRate = PngEncodeJob::kDefaultFrameRate);
    std::size_t numQueued() const { return queue_.size(); }

private:
    void onFrame(double seconds);

    FrameClock& clock_;
    MillisecondClock now_;
    PngCompression compression_ = PngCompression::Default;
    std::deque<std::shared_ptr<PngEncodeJob>> queue_;
    Connection frame_;
};

} // namespace kwibo::platform
