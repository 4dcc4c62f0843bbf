/*
 * Turns queued bitmaps into PNG data a little per frame. encode() appends a job and connects to
 * the frame clock if needed; onFrame() then works through the queue from the front and disconnects
 * once it is empty. Outcomes are dispatched last, from a local list, so listeners cannot disturb
 * the walk over the queue.
 */
#include "platform/media/PngEncoder.h"

#include "platform/time/FrameClock.h"

#include <zlib.h>

#include <chrono>
#include <vector>

namespace kwibo::platform {

namespace {

int zlibLevel(PngCompression level)
{
    switch (level) {
    case PngCompression::Fast:
        return Z_BEST_SPEED;
    case PngCompression::Best:
        return Z_BEST_COMPRESSION;
    case PngCompression::Default:
        break;
    }
    return Z_DEFAULT_COMPRESSION;
}

double steadyMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

PngEncoder::PngEncoder(FrameClock& clock, MillisecondClock now)
    : clock_(clock), now_(now ? std::move(now) : MillisecondClock(steadyMs))
{}

PngEncoder::~PngEncoder()
{
    frame_.disconnect();
}

std::shared_ptr<PngEncodeJob> PngEncoder::encode(const Bitmap& bitmap, double targetFrameRate)
{
    auto job = std::make_shared<PngEncodeJob>(bitmap, zlibLevel(compression_));
    job->setTargetFrameRate(targetFrameRate);
    queue_.push_back(job);
    // Listening only while there is work lets an idle loop sleep.
    if (!frame_.connected()) {
        frame_ = clock_.onFrame().add(*this, [this](double seconds) { onFrame(seconds); });
    }
    return job;
}

void PngEncoder::onFrame(double)
{
    std::vector<std::shared_ptr<PngEncodeJob>> ended;
    // Shared by all jobs of this frame. At 12 fps the budget is about 83.3 ms, so if the first job
    // ends after 30 ms, a second at the same rate has about 53.3 ms left.
    const double start = now_();
    bool first = true;
    while (!queue_.empty()) {
        auto job = queue_.front();
        // Leaves `first` untouched, so the next live job still gets its slice.
        if (job->cancelled()) {
            queue_.pop_front();
            continue;
        }
        const double budget = job->sliceBudgetMs();
        if (!first && now_() - start >= budget) {
            break;
        }
        first = false;
        // An unfinished job stays at the front and resumes next frame.
        if (!job->encodeSlice(now_, start, budget)) {
            break;
        }
        queue_.pop_front();
        ended.push_back(std::move(job));
    }
    if (queue_.empty()) {
        frame_.disconnect();
    }
    // Events after the work: a listener may queue more or destroy the encoder.
    const auto alive = lifetimeToken();
    for (auto& job : ended) {
        job->dispatchOutcome();
        if (alive.expired()) {
            return;
        }
    }
}

} // namespace kwibo::platform
