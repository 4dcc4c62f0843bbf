/*
 * Tests how PNG and JPEG bytes become bitmaps: reading the claimed size, decoding, shrinking, and
 * spreading the work over frames. decode() only queues a job; events are sent when the frame clock
 * advances, so tests queue, attach listeners to the returned job, then call advanceTime(). Tests
 * of shrinking mostly skip the queue and call decodeNow(). Inputs that could exhaust memory or
 * hang a decoder run in child processes, which send their results back as text for the parent to
 * parse and check.
 */
#include "platform/media/BitmapDecoder.h"

#include "ImageFixtures.h"
#include "MediaTestSupport.h"
#include "platform/debug/DebugCapture.h"
#include "platform/events/DataEvent.h"
#include "platform/media/BoxDownscaler.h"
#include "platform/media/ImageHeader.h"
#include "platform/media/MediaEventType.h"
#include "platform/time/FrameClock.h"
#include "support/FlatPng.h"

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include <sys/resource.h>

namespace kwibo::platform {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The 8-byte signature and an IHDR chunk claiming w x h; no image data.
std::vector<std::uint8_t> pngHeaderOnly(std::uint32_t w, std::uint32_t h)
{
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // Writes each number with its highest byte first: 300 becomes 0, 0, 1, 44.
    for (std::uint32_t v : {w, h}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            b.push_back(static_cast<std::uint8_t>(v >> shift));
        }
    }
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

// The height is written before the width, the reverse of the parameters, and each with its high
// byte first: 640 becomes 2, 128.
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
    // Sixteen bytes come before the size, so 20 bytes hold the whole width and nothing of the
    // height.
    cutPng.resize(20);
    const std::vector<Case> cases = {
        {"png", pngHeaderOnly(300, 20), ImageHeader{"png", 300, 20}},
        {"jpeg", jpegHeaderOnly(640, 480), ImageHeader{"jpeg", 640, 480}},
        {"gif", {'G', 'I', 'F', '8', '9', 'a', 0x10, 0x00, 0x20, 0x00}, std::nullopt},
        {"bmp",
         {'B', 'M', 0x46, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 0x28, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0},
         std::nullopt},
        {"jpeg start without a marker", {0xFF, 0xD8, 0x00, 0xC0, 0x00, 0x11}, std::nullopt},
        {"png cut short", cutPng, std::nullopt},
        {"jpeg without frame", {0xFF, 0xD8, 0xFF, 0xD9}, std::nullopt},
        {"text", {'h', 'e', 'l', 'l', 'o'}, std::nullopt},
        {"empty", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = ImageHeader::read(c.bytes);
        // Must stop the test on a mismatch: the checks below dereference expected whenever a
        // header was read.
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
    // Counters and not flags, so that an event sent twice shows up.
    struct Outcome {
        int completes = 0;
        int errors = 0;
        std::string error;
    };

    // Both listeners keep a reference to out, so it must still exist whenever the clock is
    // advanced with this job waiting.
    void listen(BitmapDecodeJob& job, Outcome& out)
    {
        job.addEventListener(MediaEventType::Complete, [&out](Event&) { ++out.completes; });
        job.addEventListener(MediaEventType::IoError, [&out](Event& e) {
            ++out.errors;
            // The cast is unchecked. It relies on IoError events being sent as a DataEvent that
            // carries the message string.
            out.error = static_cast<DataEvent<std::string>&>(e).data();
        });
    }

    // Declared before the decoder, which is built from it; members are destroyed in reverse order,
    // so the clock also outlives the decoder.
    FrameClock clock_;
    BitmapDecoder decoder_{clock_};
};

TEST_F(BitmapDecoderTest, DecodesPngOnALaterFrame)
{
    const Bitmap source = testing::patternBitmap(5, 4, true);
    auto job = decoder_.decode(testing::referencePng(source));
    Outcome out;
    listen(*job, out);
    // The job must still be waiting after decode() returns, or listeners attached to it would come
    // too late.
    EXPECT_FALSE(job->done());
    EXPECT_EQ(out.completes, 0);

    clock_.advanceTime(kFrame);
    ASSERT_EQ(out.completes, 1);
    EXPECT_EQ(out.errors, 0);
    ASSERT_EQ(job->bitmap().width(), 5);
    ASSERT_EQ(job->bitmap().height(), 4);
    EXPECT_TRUE(job->bitmap().transparent());
    // PNG is lossless, so the pixels can be compared exactly, alpha included.
    EXPECT_EQ(job->bitmap().pixels(), source.pixels());

    clock_.advanceTime(kFrame);
    EXPECT_EQ(out.completes, 1) << "an event is sent once";
}

TEST_F(BitmapDecoderTest, DecodesJpegOnALaterFrame)
{
    testing::JpegSpec spec;
    spec.width = 6;
    spec.height = 3;
    spec.components = 1;
    // One component at 6 x 3 takes 18 samples, here all mid-grey.
    auto job = decoder_.decode(testing::writeJpeg(spec, std::vector<std::uint8_t>(18, 0x80)));
    Outcome out;
    listen(*job, out);
    clock_.advanceTime(kFrame);
    ASSERT_EQ(out.completes, 1) << out.error;
    ASSERT_EQ(job->bitmap().width(), 6);
    ASSERT_EQ(job->bitmap().height(), 3);
    EXPECT_FALSE(job->bitmap().transparent());
    // JPEG is lossy, so a difference of 2 is allowed. The lowest byte is enough to check, as the
    // channels of a grey pixel are alike.
    EXPECT_NEAR(static_cast<int>(job->bitmap().getPixel32(2, 1) & 0xFF), 0x80, 2);
}

TEST_F(BitmapDecoderTest, ListensToTheClockOnlyWhileJobsWait)
{
    // A frame listener keeps the loop awake: an idle decoder must not be one.
    EXPECT_EQ(clock_.secondsUntilNextWork(), std::nullopt);
    auto job = decoder_.decode(testing::referencePng(testing::patternBitmap(2, 2, false)));
    // Zero asks for a frame at once, while no value means that nothing is waiting.
    EXPECT_EQ(clock_.secondsUntilNextWork(), 0.0);
    clock_.advanceTime(kFrame);
    EXPECT_TRUE(job->done());
    EXPECT_EQ(clock_.secondsUntilNextWork(), std::nullopt);
    // A second round shows that the decoder listens to the clock again after having gone idle.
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
    // The fragments tell the stages apart: bytes of no known format, a size refused from the
    // header, and a failure in the image data itself. 4097 is one more than the largest side
    // allowed.
    const std::vector<Case> cases = {
        {"garbage", {1, 2, 3, 4, 5, 6}, "not a PNG or JPEG image (6 bytes)"},
        {"empty", {}, "not a PNG or JPEG image (0 bytes)"},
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
        // Even bytes that could be turned down at once must not report inside decode(), because
        // the listeners are attached only after it returns.
        EXPECT_EQ(out.errors, 0);
        clock_.advanceTime(kFrame);
        EXPECT_EQ(out.errors, 1);
        EXPECT_EQ(out.completes, 0);
        EXPECT_NE(out.error.find(c.fragment), std::string::npos) << out.error;
        EXPECT_TRUE(job->failed());
        EXPECT_TRUE(job->bitmap().isEmpty());
        // The message goes to the debug output as well as to the listener.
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
        // Queued while the decoder is working through this frame's jobs. It must wait for the next
        // frame, which is why one job is pending after the first advance.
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

// The shared pointer lets the job outlive its decoder. The decoder must have stopped listening by
// then, or the next frame would call into a destroyed object.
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
        // Destroys the decoder in the middle of its own dispatch, with b still queued for the same
        // frame. The single error expected shows that the loop stops there and does not go on with
        // members that are gone.
        decoder.reset();
    });
    b->addEventListener(MediaEventType::IoError, [&](Event&) { ++errors; });
    DebugCapture quiet;
    clock.advanceTime(kFrame);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(decoder, nullptr);
}

// Files made to break image loaders. Each is decoded in a child process, so
// that a crash or a hang fails the test instead of ending the suite.
struct HostileImage {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* fragment;
};

std::vector<HostileImage> hostileImages()
{
    using testing::gifFile;
    std::vector<HostileImage> out;
    // Its frame lies far outside its 8 x 8 screen and its LZW data overruns
    // the code table.
    out.push_back({"206-byte gif", gifFile(8, 8, 64, 64, 206, 0xFFF0, 0xFFF0), "not a PNG or JPEG image (206 bytes)"});
    out.push_back(
        {"1 x 1 gif screen with a 16000 x 16000 frame", gifFile(1, 1, 16000, 16000, 40), "not a PNG or JPEG"});
    out.push_back(
        {"31-byte gif asking for 1 GB", gifFile(1, 1, 32768, 32768, 31), "not a PNG or JPEG image (31 bytes)"});
    out.push_back(
        {"63-byte gif asking for 4 GB", gifFile(1, 1, 65535, 65535, 63), "not a PNG or JPEG image (63 bytes)"});

    // "GIF", a version and a 1 x 1 screen: ten bytes that pass for a GIF
    // header, then an SVG that other loaders render at 40000 x 40000.
    const std::string gifSvgText = std::string("GIF89a\x01\x00\x01\x00", 10) +
                                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40000\" height=\"40000\">"
                                   "<rect width=\"40000\" height=\"40000\" fill=\"red\"/></svg>";
    // The header part was given an explicit length of 10 because it contains zero bytes; built
    // from the bare literal, the string would have ended at the first one.
    const std::vector<std::uint8_t> gifSvg(gifSvgText.begin(), gifSvgText.end());
    out.push_back({"gif header then an svg", gifSvg, "not a PNG or JPEG"});

    // The signature, a valid IHDR, and a text chunk claiming 256 MB that ends
    // right after its type.
    auto png41 = testing::pngSignature();
    const auto ihdr = testing::pngIhdr(1, 1, 8, PNG_COLOR_TYPE_RGBA);
    png41.insert(png41.end(), ihdr.begin(), ihdr.end());
    // The signature's 8 bytes, 25 for the IHDR chunk and these 8 make the 41 in the name. The
    // length field, 0x10000000, is 268,435,456 bytes.
    png41.insert(png41.end(), {0x10, 0x00, 0x00, 0x00, 't', 'E', 'X', 't'});
    out.push_back({"41-byte png with a 256 MB text chunk", png41, "cannot decode png"});

    auto pngHuge = testing::pngSignature();
    // A side of 16000 is over the limit, so the header alone decides and no image data has to
    // follow.
    const auto hugeIhdr = testing::pngIhdr(16000, 16000, 8, PNG_COLOR_TYPE_RGBA);
    pngHuge.insert(pngHuge.end(), hugeIhdr.begin(), hugeIhdr.end());
    out.push_back({"png claiming 16000 x 16000", pngHuge, "refused png of 16000 x 16000"});

    // The largest size allowed, in far too few bytes for its rows.
    auto pngFull = testing::pngSignature();
    // With four channels of 16 bits, a row takes 4096 x 8 = 32,768 bytes and the image 128 MB.
    // Deflate expands by about 1032 to 1 at best, so the 200 bytes of data below could yield some
    // 206 KB.
    const auto fullIhdr = testing::pngIhdr(4096, 4096, 16, PNG_COLOR_TYPE_RGBA);
    const auto idat = testing::pngChunk("IDAT", std::vector<std::uint8_t>(200, 0x55));
    pngFull.insert(pngFull.end(), fullIhdr.begin(), fullIhdr.end());
    pngFull.insert(pngFull.end(), idat.begin(), idat.end());
    out.push_back({"png claiming 4096 x 4096 in 260 bytes", pngFull, "too little data"});

    // Within the size limit, data for a few rows only: what it costs is
    // those rows, not the 64 MB of the size it claims.
    auto pngNoise = testing::pngSignature();
    // One grey byte per pixel makes about 16.8 million bytes. At deflate's best ratio 20,000 bytes
    // could reach that, so unlike the case before, the length alone does not rule the file out.
    const auto greyIhdr = testing::pngIhdr(4096, 4096, 8, PNG_COLOR_TYPE_GRAY);
    const auto noise = testing::pngChunk("IDAT", std::vector<std::uint8_t>(20000, 0x55));
    pngNoise.insert(pngNoise.end(), greyIhdr.begin(), greyIhdr.end());
    pngNoise.insert(pngNoise.end(), noise.begin(), noise.end());
    out.push_back({"png claiming 4096 x 4096 with 20 KB of noise", pngNoise, "cannot decode png"});

    // A real 8 x 8 JPEG whose frame header is made to claim 4096 x 4096:
    // whole, and cut right after that header.
    testing::JpegSpec spec;
    spec.width = 8;
    spec.height = 8;
    auto jpeg = testing::writeJpeg(spec, std::vector<std::uint8_t>(std::size_t{8} * 8 * 3, 0x40));
    std::vector<std::uint8_t> jpegCut;
    // The bound keeps the highest index written, i + 8, inside the file. The search starts after
    // the two bytes of the start marker.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            // Height and then width, two bytes each: 0x10, 0x00 is 4096.
            jpeg[i + 5] = 0x10;
            jpeg[i + 6] = 0x00;
            jpeg[i + 7] = 0x10;
            jpeg[i + 8] = 0x00;
            // The segment's length counts its own two bytes but not the marker's two, hence the
            // extra 2: a length of 17 cuts at i + 19. Were no frame header found, jpegCut would
            // stay empty and its case would fail, because empty input gives a different error.
            jpegCut.assign(jpeg.begin(),
                           jpeg.begin() + static_cast<std::ptrdiff_t>(i + 2 + ((jpeg[i + 2] << 8) | jpeg[i + 3])));
            break;
        }
    }
    out.push_back({"jpeg claiming 4096 x 4096 with one block of data", jpeg, "cannot decode jpeg"});
    out.push_back({"jpeg claiming 4096 x 4096, cut after its frame header", jpegCut, "cannot decode jpeg"});

    // 0xFF, 0xDC is 65500, for both sides. The bytes end right after the size and component count,
    // so only the header can be judged.
    std::vector<std::uint8_t> jpegHuge = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 8, 0xFF, 0xDC, 0xFF, 0xDC, 3};
    out.push_back({"jpeg claiming 65500 x 65500", jpegHuge, "refused jpeg of 65500 x 65500"});
    return out;
}

// The highest resident size so far, in kilobytes on Linux. It does not fall when memory is freed,
// so a difference between two readings shows only growth beyond the earlier peak. Should the call
// fail, the zeroed struct gives 0.
long peakResidentKb()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(BitmapDecoderHostileTest, EachEndsInAnErrorEventWithinBoundedTimeAndMemory)
{
    // Generous: the sanitizer build is slow, and a hang is what this catches.
    constexpr auto kDeadline = std::chrono::seconds(20);
#if defined(__SANITIZE_ADDRESS__)
    // ASan also counts the shadow of a reserved, untouched pixel buffer.
    constexpr long kMaxGrowthKb = 32L * 1024;
#else
    constexpr long kMaxGrowthKb = 16L * 1024;
#endif
    for (const auto& image : hostileImages()) {
        SCOPED_TRACE(image.name);
        // A fresh process for each image also keeps one image's peak from hiding the growth caused
        // by the next.
        kwibo::testing::ChildProcess child([&image](int out) {
            // Read before the decoder exists, so that queueing and decoding both count towards the
            // growth.
            const long before = peakResidentKb();
            DebugCapture quiet;
            FrameClock clock;
            BitmapDecoder decoder(clock);
            auto job = decoder.decode(image.bytes);
            int completes = 0;
            int errors = 0;
            std::string error;
            job->addEventListener(MediaEventType::Complete, [&](Event&) { ++completes; });
            job->addEventListener(MediaEventType::IoError, [&](Event& e) {
                ++errors;
                error = static_cast<DataEvent<std::string>&>(e).data();
            });
            clock.advanceTime(kFrame);
            const long growth = peakResidentKb() - before;
            // The child cannot write to the parent's variables, so it reports as text. The error
            // goes last because it contains blanks: the parent reads three numbers and takes the
            // rest of the line as the message.
            kwibo::testing::ChildProcess::send(out, std::to_string(completes) + " " + std::to_string(errors) + " " +
                                                        std::to_string(growth) + " " + error);
            return 0;
        });
        ASSERT_TRUE(child.started());
        const auto exit = child.finish(kDeadline);
        // A hang, a crash and an odd exit are checked in turn, so that the failure names the right
        // one before the report is parsed.
        ASSERT_FALSE(exit.timedOut) << "still decoding after " << kDeadline.count() << " s";
        ASSERT_EQ(exit.signal, 0) << "the decoder crashed";
        ASSERT_TRUE(exit.exited);
        EXPECT_EQ(exit.code, 0);

        std::istringstream report(exit.output);
        // These start at -1 so that an empty report, which leaves them as they are, fails the
        // checks below.
        int completes = -1;
        int errors = -1;
        long growthKb = -1;
        report >> completes >> errors >> growthKb;
        std::string error;
        // Skips the blank left after the last number; otherwise it would become part of the
        // message.
        std::getline(report >> std::ws, error);
        EXPECT_EQ(completes, 0);
        EXPECT_EQ(errors, 1);
        EXPECT_NE(error.find(image.fragment), std::string::npos) << error;
        // A peak cannot shrink, so a negative value here means that no number arrived.
        EXPECT_GE(growthKb, 0);
        EXPECT_LT(growthKb, kMaxGrowthKb) << "peak memory grew by " << growthKb << " KB";
    }
}

// Four flat quadrants, each `w / 2` x `h / 2`.
constexpr std::uint32_t kQuadrants[4] = {0xFFE03010, 0xFF10C0F0, 0xFF40FF40, 0xFFA02090};

// The index runs top left, top right, bottom left, bottom right: in a 200 x 200 image, x 150 and y
// 50 give 1 + 0. For an odd width the right half is the wider one: 123 splits into 61 and 62.
std::uint32_t quadrant(int x, int y, int w, int h)
{
    return kQuadrants[(x < w / 2 ? 0 : 1) + (y < h / 2 ? 0 : 2)];
}

// A kind that is neither of the PNG ones is written as a JPEG, progressive only for that exact
// name.
std::vector<std::uint8_t> quadrantFile(const std::string& kind, int w, int h)
{
    if (kind == "png" || kind == "interlaced png") {
        testing::PngSpec spec;
        spec.width = w;
        spec.height = h;
        // Three channels are enough because the quadrant colours are all opaque; their alpha byte
        // is left out of the samples.
        spec.colorType = PNG_COLOR_TYPE_RGB;
        spec.interlaced = kind == "interlaced png";
        std::vector<std::uint16_t> samples;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t c = quadrant(x, y, w, h);
                // The PNG writer takes 16-bit samples, but each holds just a value from 0 to 255.
                samples.insert(samples.end(),
                               {static_cast<std::uint16_t>((c >> 16) & 0xFF),
                                static_cast<std::uint16_t>((c >> 8) & 0xFF), static_cast<std::uint16_t>(c & 0xFF)});
            }
        }
        return testing::writePng(spec, samples);
    }
    testing::JpegSpec spec;
    spec.width = w;
    spec.height = h;
    spec.progressive = kind == "progressive jpeg";
    std::vector<std::uint8_t> samples;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = quadrant(x, y, w, h);
            // Narrowing to eight bits drops the higher channels, so no mask is needed: 0xFFE03010
            // gives 0xE0, 0x30, 0x10.
            samples.insert(samples.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                                           static_cast<std::uint8_t>(c)});
        }
    }
    return testing::writeJpeg(spec, samples);
}

// Shrunk while decoded: the size fits the side asked for, shape kept, and
// each quadrant keeps its colour; an image that already fits keeps its size.
TEST(BitmapDecoderFitTest, LargerImagesAreShrunkWhileDecoded)
{
    struct Case {
        const char* kind;
        int width, height, fitSide;
        int expectedWidth, expectedHeight;
        // Largest difference allowed per channel: none for PNG, a few steps for lossy JPEG.
        int tolerance;
    };
    // The longer side becomes fitSide and the other follows, rounded: 123 x 77 in 50 gives 77 * 50
    // / 123 = 31.3, so 31. Images of 30 in 40 and 32 in 40 already fit and must not be enlarged.
    // The ratios include whole ones, such as 200 to 40, and uneven ones, such as 48 to 40.
    const Case cases[] = {
        {"png", 200, 200, 40, 40, 40, 0},
        {"png", 320, 160, 50, 50, 25, 0},
        {"interlaced png", 200, 200, 40, 40, 40, 0},
        {"interlaced png", 123, 77, 50, 50, 31, 0},
        {"png", 30, 30, 40, 30, 30, 0},
        {"jpeg", 200, 200, 40, 40, 40, 6},
        {"jpeg", 800, 400, 100, 100, 50, 6},
        {"jpeg", 90, 90, 40, 40, 40, 6},
        {"progressive jpeg", 640, 640, 80, 80, 80, 6},
        {"jpeg", 48, 48, 40, 40, 40, 6},
        {"jpeg", 32, 32, 40, 32, 32, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.width) + " x " + std::to_string(c.height) + " in " +
                     std::to_string(c.fitSide));
        const auto file = quadrantFile(c.kind, c.width, c.height);
        // Stops here if the file could not be written, so that this is not mistaken for a decoding
        // failure.
        ASSERT_FALSE(file.empty());
        DecodeLimits limits;
        limits.fitSide = c.fitSide;
        std::string error;
        // Decodes in the call itself, with no clock, queue or events involved.
        const Bitmap bitmap = BitmapDecoder::decodeNow(file, error, limits);
        ASSERT_EQ(bitmap.width(), c.expectedWidth) << error;
        ASSERT_EQ(bitmap.height(), c.expectedHeight);
        // Away from the seams, where boxes mix two quadrants.
        const int w = bitmap.width();
        const int h = bitmap.height();
        // The centres of the four quadrants. In a 40 x 40 result these are 10 and 30 on each axis,
        // ten pixels from the seam at 20.
        for (const auto& [x, y] : {std::pair{w / 4, h / 4}, std::pair{3 * w / 4, h / 4}, std::pair{w / 4, 3 * h / 4},
                                   std::pair{3 * w / 4, 3 * h / 4}}) {
            const std::uint32_t got = bitmap.getPixel32(x, y);
            // Looked up with the size of the result, not of the source, since x and y are
            // positions in the shrunk image.
            const std::uint32_t want = quadrant(x, y, w, h);
            // Channels are compared one by one, because a tolerance on the packed number would
            // mean nothing for the higher bytes. The last shift covers alpha.
            for (int shift : {0, 8, 16, 24}) {
                EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((want >> shift) & 0xFF),
                            c.tolerance)
                    << "at " << x << ", " << y;
            }
        }
    }
}

// Interlaced rows come pass by pass: every pixel must still land in its own
// box, the result equal to shrinking the fully decoded image.
TEST(BitmapDecoderFitTest, InterlacedAndPlainPngShrinkToTheSamePixels)
{
    // Neither 37 nor 29 is a multiple of its target side, so box edges fall inside source pixels
    // and a row put in the wrong place would show.
    const Bitmap source = testing::patternBitmap(37, 29, true);
    const auto file = testing::referencePng(source);
    testing::PngSpec spec;
    spec.width = source.width();
    spec.height = source.height();
    spec.interlaced = true;
    std::vector<std::uint16_t> samples;
    // The packed pixels hold alpha in the top byte, while the samples are written with alpha last.
    for (std::uint32_t p : source.pixels()) {
        samples.insert(samples.end(),
                       {static_cast<std::uint16_t>((p >> 16) & 0xFF), static_cast<std::uint16_t>((p >> 8) & 0xFF),
                        static_cast<std::uint16_t>(p & 0xFF), static_cast<std::uint16_t>(p >> 24)});
    }
    const auto interlaced = testing::writePng(spec, samples);
    // For a side of 10, 37 x 29 becomes 10 x 8: 29 * 10 / 37 = 7.8, rounded up.
    BoxDownscaler reference({source.width(), source.height()}, BoxDownscaler::fit(source.width(), source.height(), 10));
    for (int y = 0; y < source.height(); ++y) {
        // Fed from top to bottom, as a plain image would be. The cast widens y before the
        // multiplication.
        reference.addRow(y, source.data() + static_cast<std::size_t>(y) * source.width(), source.width());
    }
    const Bitmap expected = reference.finish(true);

    DecodeLimits limits;
    limits.fitSide = 10;
    for (const auto* bytes : {&file, &interlaced}) {
        std::string error;
        const Bitmap got = BitmapDecoder::decodeNow(*bytes, error, limits);
        ASSERT_EQ(got.width(), 10) << error;
        ASSERT_EQ(got.height(), 8);
        EXPECT_TRUE(got.transparent());
        // An exact match: the order in which rows arrive must not change even the rounding.
        EXPECT_EQ(got.pixels(), expected.pixels());
    }
}

// A 4096 x 4096 picture asked for at 100 pixels: its 64 MB of full-size
// pixels must never exist, plain or interlaced.
TEST(BitmapDecoderFitTest, HugePictureShrunkWithoutItsFullSizeInMemory)
{
    constexpr auto kDeadline = std::chrono::seconds(30);
#if defined(__SANITIZE_ADDRESS__)
    constexpr long kMaxGrowthKb = 16L * 1024;
#else
    // Well under the 64 MB that 4096 x 4096 pixels of four bytes need, so a full-size buffer that
    // was filled would exceed it.
    constexpr long kMaxGrowthKb = 8L * 1024;
#endif
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "plain");
        kwibo::testing::ChildProcess child([interlaced](int out) {
            // Built before the first reading, so that the memory for making the file is not
            // counted as growth.
            const auto file = kwibo::testing::flatPng(4096, 4096, 0xFF3366CC, interlaced);
            DecodeLimits limits;
            limits.fitSide = 100;
            const long before = peakResidentKb();
            const auto start = std::chrono::steady_clock::now();
            std::string error;
            const Bitmap bitmap = BitmapDecoder::decodeNow(file, error, limits);
            // The time is only printed by the parent; no check depends on it apart from the
            // deadline for the whole child.
            const auto ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            const long growth = peakResidentKb() - before;
            kwibo::testing::ChildProcess::send(out, std::to_string(bitmap.width()) + " " +
                                                        std::to_string(bitmap.height()) + " " +
                                                        std::to_string(bitmap.getPixel32(50, 50)) + " " +
                                                        std::to_string(growth) + " " + std::to_string(ms.count()));
            return 0;
        });
        ASSERT_TRUE(child.started());
        const auto exit = child.finish(kDeadline);
        ASSERT_FALSE(exit.timedOut);
        ASSERT_TRUE(exit.exited);
        std::istringstream report(exit.output);
        int width = 0;
        int height = 0;
        std::uint32_t pixel = 0;
        long growthKb = -1;
        long ms = -1;
        report >> width >> height >> pixel >> growthKb >> ms;
        EXPECT_EQ(width, 100);
        EXPECT_EQ(height, 100);
        // Averaging a flat colour gives back the same colour, so the middle pixel must match
        // exactly.
        EXPECT_EQ(pixel, 0xFF3366CCu);
        EXPECT_GE(growthKb, 0);
        EXPECT_LT(growthKb, kMaxGrowthKb) << "peak memory grew by " << growthKb << " KB";
        std::cout << (interlaced ? "interlaced" : "plain") << " 4096 x 4096 png shrunk to 100 x 100: " << ms
                  << " ms, peak memory +" << growthKb << " KB\n";
    }
}

// Each frame decodes queued jobs in order up to its budget of source
// pixels, at least one however large; bytes refused from their header cost
// nothing; the rest wait for later frames.
TEST(BitmapDecoderBudgetTest, QueueIsSpreadOverFramesByItsPixels)
{
    FrameClock clock;
    // A budget of 8192 source pixels, which is exactly two of the small images. The large one has
    // 16,384 and is over it by itself.
    BitmapDecoder decoder(clock, std::int64_t{2} * 64 * 64);
    const auto small = testing::referencePng(testing::patternBitmap(64, 64, false));
    const auto large = testing::referencePng(testing::patternBitmap(128, 128, false));
    const std::vector<std::vector<std::uint8_t>> queue = {small, small, small, large, small, {1, 2, 3}, small};
    // Zero means not finished, since frames are counted from 1.
    std::vector<int> doneInFrame(queue.size(), 0);
    std::vector<std::shared_ptr<BitmapDecodeJob>> jobs;
    int frame = 0;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        jobs.push_back(decoder.decode(queue[i]));
        for (const char* type : {MediaEventType::Complete, MediaEventType::IoError}) {
            // i is captured by value because it changes with the loop; frame is captured by
            // reference so that its value is read when the event arrives. Both event types are
            // needed, as the bad bytes end in an IoError.
            jobs.back()->addEventListener(type, [&, i](Event&) { doneInFrame[i] = frame; });
        }
    }
    DebugCapture quiet;
    // The cap on frames ends the loop even if the queue does not drain.
    while (decoder.numPending() > 0 && frame < 20) {
        ++frame;
        clock.advanceTime(kFrame);
    }
    // Frame 1 takes two small images, 8192 pixels. Frame 2 takes the third, and the large one no
    // longer fits beside it. Frame 3 takes the large one alone, over budget. Frame 4 takes a small
    // one, the refused bytes at no cost, and the last small one, 8192 again.
    EXPECT_EQ(doneInFrame, (std::vector<int>{1, 1, 2, 3, 4, 4, 4}));
    EXPECT_EQ(clock.secondsUntilNextWork(), std::nullopt) << "idle once the queue is empty";
}

// As the side menu asks for them: twenty children at the largest avatar
// size take a frame each, not one frame of all twenty; small ones share one.
TEST(BitmapDecoderBudgetTest, ManyLargeAvatarsTakeAFrameEach)
{
    struct Case {
        int pixels;
        int frames;
    };
    // A side of 1024 makes 1,048,576 pixels, and the expected 20 frames mean that two of these do
    // not fit the default budget together. Twenty images of 100 x 100 make 200,000 pixels, which
    // must fit in a single frame.
    for (const Case& c : {Case{1024, 20}, Case{100, 1}}) {
        SCOPED_TRACE(c.pixels);
        FrameClock clock;
        BitmapDecoder decoder(clock);
        const auto file = kwibo::testing::flatPng(static_cast<std::uint32_t>(c.pixels),
                                                  static_cast<std::uint32_t>(c.pixels), 0xFFCC6633);
        DecodeLimits limits;
        // Both sizes end up 100 pixels wide, so the difference in frames comes from the source
        // size and not from the result.
        limits.fitSide = 100;
        std::vector<std::shared_ptr<BitmapDecodeJob>> jobs;
        jobs.reserve(20);
        for (int i = 0; i < 20; ++i) {
            jobs.push_back(decoder.decode(file, limits));
        }
        int frames = 0;
        while (decoder.numPending() > 0 && frames < 40) {
            ++frames;
            clock.advanceTime(kFrame);
        }
        EXPECT_EQ(frames, c.frames);
        for (const auto& job : jobs) {
            ASSERT_TRUE(job->done());
            EXPECT_EQ(job->bitmap().width(), 100);
        }
    }
}

} // namespace
} // namespace kwibo::platform
