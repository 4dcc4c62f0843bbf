/*
 * Queues decode jobs and works through them on clock frames within a pixel budget. decode()
 * appends a job and connects to the clock if it is not connected; onFrame() takes a batch off the
 * front, runs all of it and only then sends the outcomes. decodeNow() is the synchronous path,
 * which a job's run() uses too.
 */
#include "platform/media/BitmapDecoder.h"

#include "platform/media/ImageHeader.h"
#include "platform/media/JpegReader.h"
#include "platform/media/PngReader.h"
#include "platform/time/FrameClock.h"

namespace kwibo::platform {

BitmapDecoder::BitmapDecoder(FrameClock& clock, std::int64_t framePixels) : clock_(clock), framePixels_(framePixels) {}

BitmapDecoder::~BitmapDecoder()
{
    frame_.disconnect();
}

std::shared_ptr<BitmapDecodeJob> BitmapDecoder::decode(std::vector<std::uint8_t> bytes, const DecodeLimits& limits)
{
    auto job = std::make_shared<BitmapDecodeJob>(std::move(bytes), limits);
    pending_.push_back(job);
    // Listening only while there is work lets an idle loop sleep.
    if (!frame_.connected()) {
        frame_ = clock_.onFrame().add(*this, [this](double seconds) { onFrame(seconds); });
    }
    return job;
}

Bitmap BitmapDecoder::decodeNow(std::span<const std::uint8_t> bytes, std::string& error, const DecodeLimits& limits)
{
    const auto header = ImageHeader::read(bytes);
    if (!header) {
        error = "BitmapDecoder: not a PNG or JPEG image (" + std::to_string(bytes.size()) + " bytes)";
        return {};
    }
    if (header->width <= 0 || header->height <= 0 || header->width > limits.maxSide ||
        header->height > limits.maxSide) {
        error = "BitmapDecoder: refused " + header->format + " of " + std::to_string(header->width) + " x " +
                std::to_string(header->height) + " pixels";
        return {};
    }
    std::string reason;
    Bitmap bitmap =
        header->format == "png" ? PngReader::read(bytes, limits, reason) : JpegReader::read(bytes, limits, reason);
    if (bitmap.isEmpty()) {
        error = "BitmapDecoder: cannot decode " + header->format + ": " + (reason.empty() ? "no pixels" : reason);
    }
    return bitmap;
}

void BitmapDecoder::onFrame(double)
{
    if (pending_.empty()) {
        return;
    }
    // This frame's share of the queue; jobs queued by the listeners below
    // wait for the next frame.
    std::deque<std::shared_ptr<BitmapDecodeJob>> batch;
    std::int64_t spent = 0;
    // The empty-batch test lets a job dearer than the whole budget run alone instead of blocking
    // the queue. With a budget of 1,048,576, costs of 600,000, 400,000 and 100,000 take the first
    // two, since the third would bring the sum to 1,100,000.
    while (!pending_.empty() && (batch.empty() || spent + pending_.front()->cost() <= framePixels_)) {
        spent += pending_.front()->cost();
        batch.push_back(std::move(pending_.front()));
        pending_.pop_front();
    }
    // Done before the listeners run, so that a decode() call from one of them finds no connection
    // and makes a new one.
    if (pending_.empty()) {
        frame_.disconnect();
    }
    // Taken before any listener runs, because one may destroy this decoder; the loop below uses
    // only locals.
    const auto alive = lifetimeToken();
    for (auto& job : batch) {
        job->run();
    }
    for (auto& job : batch) {
        job->dispatchOutcome();
        if (alive.expired()) {
            return;
        }
    }
}

} // namespace kwibo::platform
