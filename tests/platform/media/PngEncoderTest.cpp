/*
 * Drives PngEncoder frame by frame through a FrameClock and checks what each job reports. Encoding
 * only queues a job; the work and the events come from advanceTime, so the tests can add listeners
 * after encode and look at progress between frames. In the fixture time is faked as a fixed cost
 * per clock reading, which makes the number of rows per frame predictable. Decoding goes through
 * SDL_image, so the encoder is not judged by its own reader.
 */
#include "platform/media/PngEncoder.h"

#include "MediaTestSupport.h"
#include "platform/debug/DebugCapture.h"
#include "platform/events/DataEvent.h"
#include "platform/media/MediaEventType.h"
#include "platform/signals/Trackable.h"
#include "platform/time/FrameClock.h"

#include <gtest/gtest.h>

namespace kwibo::platform {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Virtual milliseconds: every reading costs `msPerRead`, so the encoder's
// work per slice is exactly countable.
struct FakeClock {
    double ms = 0.0;
    double msPerRead = 1.0;
    // The function keeps a pointer to this object, so a later change of msPerRead takes effect at
    // once, and the object must neither move nor die before the encoder.
    PngEncoder::MillisecondClock fn()
    {
        return [this] {
            ms += msPerRead;
            return ms;
        };
    }
};

class PngEncoderTest : public ::testing::Test {
protected:
    // The order of declaration counts: encoder_ uses the other two, so it has to be built last and
    // destroyed first.
    FrameClock clock_;
    FakeClock fake_;
    PngEncoder encoder_{clock_, fake_.fn()};
};

TEST_F(PngEncoderTest, RoundTripsPixels)
{
    struct Case {
        const char* name;
        Bitmap bitmap;
        PngCompression level;
    };
    const std::vector<Case> cases = {
        {"transparent fast", testing::patternBitmap(37, 23, true), PngCompression::Fast},
        {"opaque default", testing::patternBitmap(16, 9, false), PngCompression::Default},
        {"one pixel", Bitmap(1, 1, true, 0x80FF0000), PngCompression::Best},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        encoder_.setCompression(c.level);
        auto job = encoder_.encode(c.bitmap);
        int completes = 0;
        job->addEventListener(MediaEventType::Complete, [&](Event&) { ++completes; });
        EXPECT_TRUE(job->bytes().empty());
        // The cap makes a job that never finishes fail the test instead of hanging it.
        for (int i = 0; i < 100 && !job->done(); ++i) {
            clock_.advanceTime(kFrame);
        }
        ASSERT_EQ(completes, 1);
        ASSERT_FALSE(job->failed()) << job->error();
        const Bitmap back = testing::decodeWithSdl(job->bytes());
        ASSERT_EQ(back.width(), c.bitmap.width());
        ASSERT_EQ(back.height(), c.bitmap.height());
        EXPECT_EQ(back.transparent(), c.bitmap.transparent());
        EXPECT_EQ(back.pixels(), c.bitmap.pixels());
    }
}

TEST_F(PngEncoderTest, ListensToTheClockOnlyWhileImagesWait)
{
    // No value means that nothing is scheduled; 0.0 below means that work is due at once.
    EXPECT_EQ(clock_.secondsUntilNextWork(), std::nullopt);
    auto job = encoder_.encode(testing::patternBitmap(4, 4, false));
    EXPECT_EQ(clock_.secondsUntilNextWork(), 0.0);
    for (int i = 0; i < 10 && !job->done(); ++i) {
        clock_.advanceTime(kFrame);
    }
    ASSERT_TRUE(job->done());
    EXPECT_EQ(clock_.secondsUntilNextWork(), std::nullopt);
}

TEST_F(PngEncoderTest, BigImageIsSlicedWithinTheBudget)
{
    fake_.msPerRead = 1.0; // one row per millisecond
    auto job = encoder_.encode(testing::patternBitmap(64, 1000, true), 12.0);
    // The second argument of encode is a frame rate, and the budget is the length of one such
    // frame: 1000 / 12 = 83.33 ms.
    EXPECT_DOUBLE_EQ(job->sliceBudgetMs(), 1000.0 / 12.0);
    std::vector<int> rowsPerFrame;
    int before = 0;
    while (!job->done() && rowsPerFrame.size() < 100) {
        const double frameStart = fake_.ms;
        clock_.advanceTime(kFrame);
        rowsPerFrame.push_back(job->rowsWritten() - before);
        before = job->rowsWritten();
        // One row past the budget at most: the check comes after a row.
        EXPECT_LE(fake_.ms - frameStart, job->sliceBudgetMs() + 2.0);
    }
    ASSERT_TRUE(job->done());
    EXPECT_FALSE(job->failed());
    EXPECT_EQ(rowsPerFrame.size(), 12u); // ceil(1000 / 84)
    // Leaves out the last frame, which gets only what remains: 1000 - 11 * 84 = 76 rows.
    for (std::size_t i = 0; i + 1 < rowsPerFrame.size(); ++i) {
        EXPECT_EQ(rowsPerFrame[i], 84) << "frame " << i;
    }
    EXPECT_EQ(testing::decodeWithSdl(job->bytes()).height(), 1000);
}

TEST_F(PngEncoderTest, SlowRowsStillMoveOnEachFrame)
{
    // Far over the budget, yet each frame must write one row, or a slow machine would never
    // finish. Three rows therefore take three frames, and the job is done within the third.
    fake_.msPerRead = 500.0; // each row blows the budget
    auto job = encoder_.encode(testing::patternBitmap(4, 3, false));
    for (int frame = 1; frame <= 3; ++frame) {
        clock_.advanceTime(kFrame);
        EXPECT_EQ(job->rowsWritten(), frame);
    }
    EXPECT_TRUE(job->done());
}

TEST_F(PngEncoderTest, OneImageAtATimeInRequestOrder)
{
    fake_.msPerRead = 1.0;
    std::vector<std::string> order;
    // With 84 rows a frame the big image stands at 84, then 168, and has 32 rows left for the
    // third frame. Adding 10 and 1 for the others makes 43, well within one slice.
    auto big = encoder_.encode(testing::patternBitmap(8, 200, false));
    auto small = encoder_.encode(testing::patternBitmap(8, 10, false));
    auto tiny = encoder_.encode(testing::patternBitmap(1, 1, false));
    big->addEventListener(MediaEventType::Complete, [&](Event&) { order.push_back("big"); });
    small->addEventListener(MediaEventType::Complete, [&](Event&) { order.push_back("small"); });
    tiny->addEventListener(MediaEventType::Complete, [&](Event&) { order.push_back("tiny"); });

    clock_.advanceTime(kFrame);
    EXPECT_GT(big->rowsWritten(), 0);
    EXPECT_EQ(small->rowsWritten(), 0) << "the second image waits for the first";
    clock_.advanceTime(kFrame);
    EXPECT_TRUE(order.empty());
    // The third frame ends the big one and leaves time for both others.
    clock_.advanceTime(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"big", "small", "tiny"}));
    EXPECT_EQ(encoder_.numQueued(), 0u);
}

TEST_F(PngEncoderTest, DroppedHandleStillCompletesAndCancelSendsNothing)
{
    int completes = 0;
    // Declared outside the block so that it outlives the dropped handle; the listener is tied to
    // this owner, not to the handle.
    Trackable listenerOwner;
    {
        auto dropped = encoder_.encode(testing::patternBitmap(3, 3, false));
        dropped->addEventListener(MediaEventType::Complete, listenerOwner, [&](Event&) { ++completes; });
    }
    auto cancelled = encoder_.encode(testing::patternBitmap(3, 3, false));
    int cancelledEvents = 0;
    cancelled->addEventListener(MediaEventType::Complete, [&](Event&) { ++cancelledEvents; });
    cancelled->cancel();
    {
        // The opposite case: the listener's owner dies before the frame, so the job still leaves
        // the queue but its listener must not run.
        Trackable gone;
        auto orphan = encoder_.encode(testing::patternBitmap(3, 3, false));
        orphan->addEventListener(MediaEventType::Complete, gone, [&](Event&) { ++cancelledEvents; });
    }
    clock_.advanceTime(kFrame);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(cancelledEvents, 0);
    EXPECT_TRUE(cancelled->bytes().empty());
    EXPECT_EQ(encoder_.numQueued(), 0u);
}

TEST_F(PngEncoderTest, EmptyBitmapIsAnIoErrorLater)
{
    DebugCapture capture;
    auto job = encoder_.encode(Bitmap{});
    std::string error;
    job->addEventListener(MediaEventType::IoError,
                          [&](Event& e) { error = static_cast<DataEvent<std::string>&>(e).data(); });
    // The failure is not reported from encode itself, where no listener could have been added yet.
    EXPECT_TRUE(error.empty());
    clock_.advanceTime(kFrame);
    EXPECT_NE(error.find("empty bitmap"), std::string::npos);
    EXPECT_TRUE(job->failed());
}

TEST_F(PngEncoderTest, RefusesBadFrameRates)
{
    DebugCapture capture;
    auto job = encoder_.encode(Bitmap(1, 1));
    for (double fps : {0.0, -5.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        job->setTargetFrameRate(fps);
        EXPECT_DOUBLE_EQ(job->targetFrameRate(), 12.0);
    }
    // Each of the four refused values logs one line, and the rate stays at 12.
    EXPECT_EQ(capture.lines().size(), 4u);
}

TEST(PngEncoderLifetimeTest, ListenerMayDestroyTheEncoderAndTheCopyIsTaken)
{
    FrameClock clock;
    // Held by pointer instead of the fixture, because the encoder has to be destroyed in the
    // middle of a frame.
    auto encoder = std::make_unique<PngEncoder>(clock);
    Bitmap source = testing::patternBitmap(4, 4, true);
    auto a = encoder->encode(source);
    auto b = encoder->encode(source);
    source.dispose(); // the encoder copied the pixels
    int events = 0;
    a->addEventListener(MediaEventType::Complete, [&](Event&) {
        ++events;
        // Runs inside the encoder's own clock callback. The encoder must not touch itself after
        // this, and b, still queued, must never complete.
        encoder.reset();
    });
    b->addEventListener(MediaEventType::Complete, [&](Event&) { ++events; });
    clock.advanceTime(kFrame);
    // A second frame shows that the clock no longer calls the destroyed encoder.
    clock.advanceTime(kFrame);
    EXPECT_EQ(events, 1);
    // The handle keeps its bytes after the encoder is gone.
    EXPECT_EQ(testing::decodeWithSdl(a->bytes()).width(), 4);
}

} // namespace
} // namespace kwibo::platform
