/*
 * Tests JpegReader on files that writeJpeg makes from a pattern of flat 8 x 8 blocks. blockColour
 * is the single source of the pattern: samplesFor turns it into encoder input and expectedPixel
 * into the pixels wanted back, so the two have to agree for each colour space. Further tests set
 * size, memory and scan limits, damage a good file in chosen places, and cut files at each length,
 * leaving the checks to the shared expect functions.
 */
#include "platform/media/JpegReader.h"

#include "ImageFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kwibo::platform {
namespace {

using testing::JpegSpec;
using testing::writeJpeg;

// Neither side is a multiple of 8, so the blocks at the right and bottom edges are only partly
// covered by the image (20 = 8 + 8 + 4, 12 = 8 + 4).
constexpr int kWidth = 20;
constexpr int kHeight = 12;

// One flat colour per 8 x 8 block, so that JPEG's loss stays within a step or
// two at full quality.
std::uint32_t blockColour(int x, int y)
{
    static constexpr std::uint32_t kColours[] = {0xFFE03010, 0xFF10C0F0, 0xFF808080, 0xFFFFFFFF,
                                                 0xFF000000, 0xFF40FF40, 0xFFA02090, 0xFFF0F010};
    // Pixel (17, 9) lies in block column 2, row 1, which gives index 2 + 3 * 1 = 5. An image of 20
    // x 12 has six blocks and so six different colours; larger ones repeat the table.
    return kColours[(x / 8 + 3 * (y / 8)) % 8];
}

std::uint8_t channel(std::uint32_t argb, int shift)
{
    return static_cast<std::uint8_t>(argb >> shift);
}

// A grey file stores one value per pixel, so any channel would do, as long as samplesFor and
// expectedPixel both take it from here.
std::uint8_t grey(std::uint32_t argb)
{
    return channel(argb, 8); // the green one
}

// The samples a JpegSpec's colour space takes, and the pixels expected back.
std::vector<std::uint8_t> samplesFor(const JpegSpec& spec)
{
    std::vector<std::uint8_t> out;
    for (int y = 0; y < spec.height; ++y) {
        for (int x = 0; x < spec.width; ++x) {
            const std::uint32_t c = blockColour(x, y);
            if (spec.components == 1) {
                out.push_back(grey(c));
            } else if (spec.components == 3) {
                out.insert(out.end(), {channel(c, 16), channel(c, 8), channel(c, 0)});
            } else {
                // Inverted CMYK, as Photoshop writes it: full K, C M Y the colour.
                out.insert(out.end(), {channel(c, 16), channel(c, 8), channel(c, 0), 255});
            }
        }
    }
    return out;
}

// For grey the one sample is spread over all three channels: 0xFFE03010 is expected back as
// 0xFF303030. CMYK needs no case of its own, because full K leaves the colour in C, M and Y
// unchanged.
std::uint32_t expectedPixel(const JpegSpec& spec, int x, int y)
{
    const std::uint32_t c = blockColour(x, y);
    if (spec.components == 1) {
        const std::uint32_t g = grey(c);
        return 0xFF000000u | (g << 16) | (g << 8) | g;
    }
    return c;
}

int worstChannelError(std::uint32_t a, std::uint32_t b)
{
    // The factor turns an alpha that is off by one into an error of 100, far above the tolerance
    // of 3 used for the colours.
    int worst = std::abs(static_cast<int>(a >> 24) - static_cast<int>(b >> 24)) * 100; // alpha must be exact
    for (int shift : {16, 8, 0}) {
        worst = std::max(worst, std::abs(channel(a, shift) - channel(b, shift)));
    }
    return worst;
}

JpegSpec spec(int components, bool progressive)
{
    JpegSpec s;
    s.width = kWidth;
    s.height = kHeight;
    s.components = components;
    s.progressive = progressive;
    return s;
}

TEST(JpegReaderTest, BaselineProgressiveGreyAndCmykDecodeToTheRightPixels)
{
    struct Case {
        const char* name;
        JpegSpec spec;
    };
    const std::vector<Case> cases = {
        {"baseline", spec(3, false)},        {"progressive", spec(3, true)}, {"greyscale", spec(1, false)},
        {"progressive grey", spec(1, true)}, {"adobe cmyk", spec(4, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = writeJpeg(c.spec, samplesFor(c.spec));
        ASSERT_FALSE(file.empty());
        std::string error;
        const Bitmap bitmap = JpegReader::read(file, DecodeLimits{}, error);
        // ASSERT, because the loops below read pixels by the expected size.
        ASSERT_EQ(bitmap.width(), kWidth) << error;
        ASSERT_EQ(bitmap.height(), kHeight);
        EXPECT_FALSE(bitmap.transparent());
        int worst = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                worst = std::max(worst, worstChannelError(bitmap.getPixel32(x, y), expectedPixel(c.spec, x, y)));
            }
        }
        EXPECT_LE(worst, 3);
    }
}

TEST(JpegReaderTest, LimitsAreErrorsNotAllocations)
{
    const auto baseline = writeJpeg(spec(3, false), samplesFor(spec(3, false)));
    // Large enough to break the memory limit: a progressive decoder keeps the coefficients of the
    // whole image between scans, here 256 * 256 * 3 of 2 bytes each, or 393216 bytes against 65536
    // allowed.
    JpegSpec large = spec(3, true);
    large.width = 256;
    large.height = 256;
    const auto progressive = writeJpeg(large, samplesFor(large));
    ASSERT_FALSE(baseline.empty());
    ASSERT_FALSE(progressive.empty());

    testing::expectLimitOutcomes(
        JpegReader::read,
        {
            {"within the size", &baseline, DecodeLimits{.maxSide = kWidth}, nullptr},
            {"wider than allowed", &baseline, DecodeLimits{.maxSide = kWidth - 1}, "20 x 12 refused"},
            // A single scan needs no whole-image buffer.
            {"baseline in little memory", &baseline, DecodeLimits{.maxLibraryBytes = 65536}, nullptr},
            {"progressive in little memory", &progressive, DecodeLimits{.maxLibraryBytes = 65536},
             "more than 65536 bytes of working memory"},
            {"progressive within its scans", &progressive, DecodeLimits{.maxScans = 10}, nullptr},
            {"progressive over its scans", &progressive, DecodeLimits{.maxScans = 3}, "more than 3 scans"},
        });
}

TEST(JpegReaderTest, CorruptDataIsAnErrorNotAPatchedUpImage)
{
    const auto file = writeJpeg(spec(3, false), samplesFor(spec(3, false)));
    ASSERT_GE(file.size(), 4u);
    // Stray bytes between two header markers.
    auto stray = file;
    // Offset 2 is just behind the two-byte start marker, where the next marker is due.
    stray.insert(stray.begin() + 2, {0x00, 0x11, 0x22});
    // A frame header claiming more rows than the data holds: libjpeg would
    // fill them in grey.
    auto taller = file;
    for (std::size_t i = 2; i + 6 < taller.size(); ++i) {
        // FF C0 opens a baseline frame header. Two length bytes and one precision byte follow, so
        // the height is at offsets 5 and 6, high byte first.
        if (taller[i] == 0xFF && taller[i + 1] == 0xC0) {
            taller[i + 5] = 0x00;
            taller[i + 6] = 0x40; // 64 rows instead of 12
            break;
        }
    }
    testing::expectLimitOutcomes(JpegReader::read, {
                                                       {"stray bytes", &stray, DecodeLimits{}, "Corrupt JPEG data"},
                                                       {"rows missing", &taller, DecodeLimits{}, "Corrupt JPEG data"},
                                                   });
}

TEST(JpegReaderTest, EveryCutShortFileIsAnError)
{
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        JpegSpec s = spec(3, progressive);
        // 9 x 9 still needs two blocks each way but keeps the file short, as every possible length
        // is decoded once.
        s.width = 9;
        s.height = 9;
        testing::expectEveryCutIsAnError(JpegReader::read, writeJpeg(s, samplesFor(s)));
    }
}

} // namespace
} // namespace kwibo::platform
