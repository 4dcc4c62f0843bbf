#pragma once

#include "platform/display/Bitmap.h"
#include "platform/media/MediaJob.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kwibo::platform {

// One image waiting in or going through a PngEncoder. Dispatches
// MediaEventType::Complete (bytes() is then a whole PNG file) or
// MediaEventType::IoError (DataEvent<std::string>), once, on a frame after
// the request. The encoder keeps the job until it ends, so a caller may drop
// its handle and still hear the result through a listener it added; cancel()
// ends it without any event.
class PngEncodeJob : public MediaJob {
public:
    static constexpr double kDefaultFrameRate = 12.0;

    PngEncodeJob(const Bitmap& bitmap, int zlibLevel);
    ~PngEncodeJob() override;

    // The frame rate the encoder's slices keep to while this image is encoded.
    // Not positive or not finite: refused (debug line), the rate stays.
    void setTargetFrameRate(double fps);
    double targetFrameRate() const { return fps_; }
    // Milliseconds of work per frame: 1000 / target frame rate.
    double sliceBudgetMs() const { return 1000.0 / fps_; }

    int totalRows() const { return height_; }
    int rowsWritten() const { return row_; }
    bool cancelled() const { return cancelled_; }
    const std::vector<std::uint8_t>& bytes() const { return out_; }
    std::vector<std::uint8_t> takeBytes() { return std::move(out_); }

    void cancel();

    // The encoder's side. Writes rows until `now()` says the slice that
    // started at `sliceStartMs` has used `budgetMs` (at least one row, so
    // every slice moves on). True once the job has ended (done or failed).
    bool encodeSlice(const std::function<double()>& now, double sliceStartMs, double budgetMs);

private:
    struct Writer;

    void finish(std::string error);

    std::unique_ptr<Writer> writer_;
    std::vector<std::uint32_t> pixels_;
    int width_;
    int height_;
    bool transparent_;
    int zlibLevel_;
    double fps_ = kDefaultFrameRate;
    int row_ = 0;
    bool started_ = false;
    bool cancelled_ = false;
    std::vector<std::uint8_t> out_;
};

} // namespace kwibo::platform
