#include "platform/media/BitmapDecoder.h"

#include "MediaTestSupport.h"
#include "platform/debug/DebugCapture.h"
#include "platform/events/DataEvent.h"
#include "platform/media/ImageHeader.h"
#include "platform/media/MediaEventType.h"
#include "platform/time/FrameClock.h"

#include <gtest/gtest.h>

namespace kwibo::platform {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The 8-byte signature and an IHDR chunk claiming w x h; no image data.
std::vector<std::uint8_t> pngHeaderOnly(std::uint32_t w, std::uint32_t h)
{
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {w, h}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            b.push_back(static_cast<std::uint8_t>(v >> shift));
        }
    }
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

std::vector<std::uint8_t> jpegHeaderOnly(std::uint16_t w, std::uint16_t h)
{
    // SOI, an APP0 segment of 4 bytes, then SOF0 with height and width.
    return {0xFF,
            0xD8,
            0xFF,
            0xE0,
            0x00,
            0x04,
            'J',
            'F',
            0xFF,
            0xC0,
            0x00,
            0x11,
            8,
            static_cast<std::uint8_t>(h >> 8),
            static_cast<std::uint8_t>(h),
            static_cast<std::uint8_t>(w >> 8),
            static_cast<std::uint8_t>(w),
            3};
}

TEST(ImageHeaderTest, ReadsClaimedSizes)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::optional<ImageHeader> expected;
    };
    auto cutPng = pngHeaderOnly(1, 1);
    cutPng.resize(20);
    const std::vector<Case> cases = {
        {"png", pngHeaderOnly(300, 20), ImageHeader{"png", 300, 20}},
        {"jpeg", jpegHeaderOnly(640, 480), ImageHeader{"jpeg", 640, 480}},
        {"gif", {'G', 'I', 'F', '8', '9', 'a', 0x10, 0x00, 0x20, 0x00}, ImageHeader{"gif", 16, 32}},
        {"png cut short", cutPng, std::nullopt},
        {"jpeg without frame", {0xFF, 0xD8, 0xFF, 0xD9}, std::nullopt},
        {"text", {'h', 'e', 'l', 'l', 'o'}, std::nullopt},
        {"empty", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = ImageHeader::read(c.bytes);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(got->format, c.expected->format);
            EXPECT_EQ(got->width, c.expected->width);
            EXPECT_EQ(got->height, c.expected->height);
        }
    }
}

class BitmapDecoderTest : public ::testing::Test {
protected:
    struct Outcome {
        int completes = 0;
        int errors = 0;
        std::string error;
    };

    void listen(BitmapDecodeJob& job, Outcome& out)
    {
        job.addEventListener(MediaEventType::Complete, [&out](Event&) { ++out.completes; });
        job.addEventListener(MediaEventType::IoError, [&out](Event& e) {
            ++out.errors;
            out.error = static_cast<DataEvent<std::string>&>(e).data();
        });
    }

    FrameClock clock_;
    BitmapDecoder decoder_{clock_};
};

TEST_F(BitmapDecoderTest, DecodesPngOnALaterFrame)
{
    const Bitmap source = testing::patternBitmap(5, 4, true);
    auto job = decoder_.decode(testing::referencePng(source));
    Outcome out;
    listen(*job, out);
    EXPECT_FALSE(job->done());
    EXPECT_EQ(out.completes, 0);

    clock_.advanceTime(kFrame);
    ASSERT_EQ(out.completes, 1);
    EXPECT_EQ(out.errors, 0);
    ASSERT_EQ(job->bitmap().width(), 5);
    ASSERT_EQ(job->bitmap().height(), 4);
    EXPECT_TRUE(job->bitmap().transparent());
    EXPECT_EQ(job->bitmap().pixels(), source.pixels());

    clock_.advanceTime(kFrame);
    EXPECT_EQ(out.completes, 1) << "an event is sent once";
}

TEST_F(BitmapDecoderTest, ListensToTheClockOnlyWhileJobsWait)
{
    // A frame listener keeps the loop awake: an idle decoder must not be one.
    EXPECT_EQ(clock_.secondsUntilNextWork(), std::nullopt);
    auto job = decoder_.decode(testing::referencePng(testing::patternBitmap(2, 2, false)));
    EXPECT_EQ(clock_.secondsUntilNextWork(), 0.0);
    clock_.advanceTime(kFrame);
    EXPECT_TRUE(job->done());
    EXPECT_EQ(clock_.secondsUntilNextWork(), std::nullopt);
    auto again = decoder_.decode(testing::referencePng(testing::patternBitmap(2, 2, false)));
    clock_.advanceTime(kFrame);
    EXPECT_TRUE(again->done());
}

TEST_F(BitmapDecoderTest, BadBytesGiveAnIoErrorOnALaterFrame)
{
    auto corruptPng = testing::referencePng(testing::patternBitmap(8, 8, false));
    corruptPng.resize(40); // header intact, image data gone
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* fragment;
    };
    const std::vector<Case> cases = {
        {"garbage", {1, 2, 3, 4, 5, 6}, "known format"},
        {"empty", {}, "known format"},
        {"oversized png", pngHeaderOnly(4097, 10), "refused png of 4097 x 10"},
        {"huge png", pngHeaderOnly(100000, 100000), "refused"},
        {"zero-sized png", pngHeaderOnly(0, 10), "refused"},
        {"oversized jpeg", jpegHeaderOnly(10, 5000), "refused jpeg of 10 x 5000"},
        {"truncated png", corruptPng, "cannot decode png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DebugCapture capture;
        auto job = decoder_.decode(c.bytes);
        Outcome out;
        listen(*job, out);
        EXPECT_EQ(out.errors, 0);
        clock_.advanceTime(kFrame);
        EXPECT_EQ(out.errors, 1);
        EXPECT_EQ(out.completes, 0);
        EXPECT_NE(out.error.find(c.fragment), std::string::npos) << out.error;
        EXPECT_TRUE(job->failed());
        EXPECT_TRUE(job->bitmap().isEmpty());
        EXPECT_TRUE(capture.contains(c.fragment));
    }
}

TEST_F(BitmapDecoderTest, SeveralAtOnceAndRequestsFromListenersWaitAFrame)
{
    auto first = decoder_.decode(testing::referencePng(testing::patternBitmap(2, 2, false)));
    auto second = decoder_.decode({9, 9, 9});
    std::vector<std::string> order;
    std::shared_ptr<BitmapDecodeJob> third;
    first->addEventListener(MediaEventType::Complete, [&](Event&) {
        order.push_back("first");
        third = decoder_.decode(testing::referencePng(testing::patternBitmap(1, 1, false)));
        third->addEventListener(MediaEventType::Complete, [&](Event&) { order.push_back("third"); });
    });
    second->addEventListener(MediaEventType::IoError, [&](Event&) { order.push_back("second"); });

    clock_.advanceTime(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(decoder_.numPending(), 1u);
    clock_.advanceTime(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
}

TEST(BitmapDecoderLifetimeTest, DestroyedDecoderSendsNothing)
{
    FrameClock clock;
    int events = 0;
    std::shared_ptr<BitmapDecodeJob> job;
    {
        BitmapDecoder decoder(clock);
        job = decoder.decode(testing::referencePng(testing::patternBitmap(2, 2, false)));
        job->addEventListener(MediaEventType::Complete, [&](Event&) { ++events; });
    }
    clock.advanceTime(kFrame);
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(job->done());
}

TEST(BitmapDecoderLifetimeTest, ListenerMayDestroyTheDecoder)
{
    FrameClock clock;
    auto decoder = std::make_unique<BitmapDecoder>(clock);
    auto a = decoder->decode({1});
    auto b = decoder->decode({2});
    int errors = 0;
    a->addEventListener(MediaEventType::IoError, [&](Event&) {
        ++errors;
        decoder.reset();
    });
    b->addEventListener(MediaEventType::IoError, [&](Event&) { ++errors; });
    DebugCapture quiet;
    clock.advanceTime(kFrame);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(decoder, nullptr);
}

} // namespace
} // namespace kwibo::platform
