/*
 * Checks PNG decoding by encoding known samples and comparing what PngReader::read returns with
 * pixels worked out here. A PngSpec describes an image, samplesFor fills it with varied samples,
 * writePng turns both into a file, and expectedPixel predicts each decoded value from the same
 * samples without consulting the reader. A palette image needs its palette set before samplesFor
 * runs. The remaining tests cover refusals: limits that are exceeded, dimensions the data cannot
 * back, and truncated files.
 */
#include "platform/media/PngReader.h"

#include "ImageFixtures.h"

#include <gtest/gtest.h>

namespace kwibo::platform {
namespace {

using testing::PngSpec;
using testing::writePng;

// Samples stored per pixel, which is also the stride into the sample array. Grey and palette
// images share the default: one grey level or one index.
int channelsOf(const PngSpec& spec)
{
    switch (spec.colorType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGBA:
        return 4;
    default:
        return 1;
    }
}

// Samples that differ from pixel to pixel and channel to channel; 16-bit ones
// are k * 257, which both rounding and truncation bring back to k.
std::vector<std::uint16_t> samplesFor(const PngSpec& spec)
{
    const int channels = channelsOf(spec);
    // A palette's range is its entry count, not its bit depth, so that no index points past the
    // end. An empty palette would make the modulo below divide by zero.
    const int levels = spec.colorType == PNG_COLOR_TYPE_PALETTE ? static_cast<int>(spec.palette.size())
                       : spec.bitDepth == 16                    ? 256
                                                                : 1 << spec.bitDepth;
    std::vector<std::uint16_t> out;
    for (int y = 0; y < spec.height; ++y) {
        for (int x = 0; x < spec.width; ++x) {
            for (int c = 0; c < channels; ++c) {
                // Pixel (1, 0), channel 1 gives 37 + 53 = 90 at 8 bits, and 90 * 257 = 23130 at 16
                // bits.
                const int v = (x * 37 + y * 91 + c * 53) % levels;
                out.push_back(static_cast<std::uint16_t>(spec.bitDepth == 16 ? v * 257 : v));
            }
        }
    }
    return out;
}

// Scales a sample to 0..255. The divisions are exact: 255 is a multiple of 1, 3 and 15, so a 4-bit
// 5 becomes 5 * 255 / 15 = 85, and samplesFor makes 16-bit values multiples of 257.
std::uint32_t to8(std::uint16_t v, int depth)
{
    return depth == 16 ? v / 257u : depth == 8 ? v : v * 255u / ((1u << depth) - 1u);
}

// Each argument must be at most 255, or its high bits would run into the neighbouring channel.
std::uint32_t argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// What the decoder must give for one pixel's samples.
std::uint32_t expectedPixel(const PngSpec& spec, const std::uint16_t* s)
{
    const int d = spec.bitDepth;
    switch (spec.colorType) {
    case PNG_COLOR_TYPE_PALETTE: {
        const png_color& c = spec.palette[s[0]];
        // The alpha list may be shorter than the palette; entries past its end are opaque. With
        // five alphas, index 1 gets the second one and index 7 gets 255.
        const std::uint32_t a = s[0] < spec.paletteAlpha.size() ? spec.paletteAlpha[s[0]] : 255u;
        return argb(a, c.red, c.green, c.blue);
    }
    case PNG_COLOR_TYPE_GRAY: {
        // The key is compared with the raw sample, before scaling, because tRNS stores it at the
        // image's own depth. A match clears alpha but keeps the colour: grey 91 becomes
        // 0x005B5B5B.
        const bool keyed = spec.keyColor && spec.keyColor->gray == s[0];
        return argb(keyed ? 0 : 255, to8(s[0], d), to8(s[0], d), to8(s[0], d));
    }
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return argb(to8(s[1], d), to8(s[0], d), to8(s[0], d), to8(s[0], d));
    case PNG_COLOR_TYPE_RGB: {
        const bool keyed =
            spec.keyColor && spec.keyColor->red == s[0] && spec.keyColor->green == s[1] && spec.keyColor->blue == s[2];
        return argb(keyed ? 0 : 255, to8(s[0], d), to8(s[1], d), to8(s[2], d));
    }
    default:
        return argb(to8(s[3], d), to8(s[0], d), to8(s[1], d), to8(s[2], d));
    }
}

// Up to 20 entries the reds, 13 apart, stay below 256 and differ, so a wrong index shows up as a
// wrong colour. The blue values wrap modulo 256.
std::vector<png_color> palette(int entries)
{
    std::vector<png_color> out;
    out.reserve(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        out.push_back(
            {static_cast<png_byte>(i * 13), static_cast<png_byte>(255 - i * 7), static_cast<png_byte>(i * 91)});
    }
    return out;
}

PngSpec spec(int w, int h, int colorType, int depth, bool interlaced = false)
{
    PngSpec s;
    s.width = w;
    s.height = h;
    s.colorType = colorType;
    s.bitDepth = depth;
    s.interlaced = interlaced;
    return s;
}

TEST(PngReaderTest, EveryColourTypeDepthAndInterlacingDecodesToTheRightPixels)
{
    struct Case {
        const char* name;
        PngSpec spec;
    };
    // A width of 13 leaves the last byte of a row partly filled at depths 1, 2 and 4; one-bit rows
    // take 13 bits of 16. The key and alpha settings below address entries by position, so a case
    // inserted ahead of them shifts those indices.
    std::vector<Case> cases = {
        {"rgba 8", spec(13, 7, PNG_COLOR_TYPE_RGBA, 8)},
        {"rgb 8", spec(13, 7, PNG_COLOR_TYPE_RGB, 8)},
        {"rgb 8 with a key colour", spec(13, 7, PNG_COLOR_TYPE_RGB, 8)},
        {"palette 8 with alpha", spec(13, 7, PNG_COLOR_TYPE_PALETTE, 8)},
        {"palette 2", spec(13, 7, PNG_COLOR_TYPE_PALETTE, 2)},
        {"grey 1", spec(13, 7, PNG_COLOR_TYPE_GRAY, 1)},
        {"grey 4", spec(13, 7, PNG_COLOR_TYPE_GRAY, 4)},
        {"grey 8 with a key", spec(13, 7, PNG_COLOR_TYPE_GRAY, 8)},
        {"grey and alpha 8", spec(13, 7, PNG_COLOR_TYPE_GRAY_ALPHA, 8)},
        {"rgba 16", spec(13, 7, PNG_COLOR_TYPE_RGBA, 16)},
        {"grey 16", spec(13, 7, PNG_COLOR_TYPE_GRAY, 16)},
        {"interlaced rgba 8", spec(13, 11, PNG_COLOR_TYPE_RGBA, 8, true)},
        {"interlaced palette 4", spec(13, 11, PNG_COLOR_TYPE_PALETTE, 4, true)},
        {"interlaced rgb 16", spec(13, 11, PNG_COLOR_TYPE_RGB, 16, true)},
    };
    for (auto& c : cases) {
        if (c.spec.colorType == PNG_COLOR_TYPE_PALETTE) {
            // Below 8 bits the palette fills the whole index range; at 8 bits 20 entries are
            // enough. This has to happen before samplesFor takes its modulo.
            c.spec.palette = palette(c.spec.bitDepth == 8 ? 20 : 1 << c.spec.bitDepth);
        }
    }
    cases[2].spec.keyColor = png_color_16{0, 0, 53, 106, 0}; // pixel (0, 0)
    cases[3].spec.paletteAlpha = {0, 40, 80, 120, 160};
    cases[7].spec.keyColor = png_color_16{0, 0, 0, 0, 91}; // pixel (0, 1)

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto samples = samplesFor(c.spec);
        const auto file = writePng(c.spec, samples);
        ASSERT_FALSE(file.empty());
        std::string error;
        const Bitmap bitmap = PngReader::read(file, DecodeLimits{}, error);
        // Stops here when the read failed, before any pixel is fetched, and prints the reader's
        // reason.
        ASSERT_EQ(bitmap.width(), c.spec.width) << error;
        ASSERT_EQ(bitmap.height(), c.spec.height);
        // The palette colour type has no alpha bit, so a palette image counts as transparent only
        // through its tRNS list, and grey or RGB only through a key colour.
        const bool alpha = (c.spec.colorType & PNG_COLOR_MASK_ALPHA) != 0 || !c.spec.paletteAlpha.empty() ||
                           c.spec.keyColor.has_value();
        EXPECT_EQ(bitmap.transparent(), alpha);
        const int channels = channelsOf(c.spec);
        int wrong = 0;
        for (int y = 0; y < c.spec.height; ++y) {
            for (int x = 0; x < c.spec.width; ++x) {
                // Pixel (2, 1) of a 13-wide RGBA image starts at sample (13 + 2) * 4 = 60.
                const auto* s = samples.data() + (static_cast<std::size_t>(y) * c.spec.width + x) * channels;
                const std::uint32_t want = expectedPixel(c.spec, s);
                // The increment runs on each mismatch but only the first three are printed, so a
                // wholly wrong image doesn't flood the log; the total is checked after the loops.
                if (bitmap.getPixel32(x, y) != want && wrong++ < 3) {
                    ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex << bitmap.getPixel32(x, y)
                                  << " instead of " << want;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PngReaderTest, LimitsAreErrorsNotAllocations)
{
    const PngSpec small = spec(40, 30, PNG_COLOR_TYPE_RGBA, 8);
    const auto smallFile = writePng(small, samplesFor(small));
    const PngSpec big = spec(256, 256, PNG_COLOR_TYPE_RGBA, 8);
    const auto bigFile = writePng(big, samplesFor(big));
    PngSpec texted = small;
    // Far above both limits set for this file below, 1000 and 262144 bytes, so the read can
    // succeed only if the text counts against neither.
    texted.text = std::string(2'000'000, 'x');
    const auto textFile = writePng(texted, samplesFor(texted));

    // The cases hold pointers to the files above, which must outlive this call. Limits not named
    // in a case keep their defaults. Sides of 40 and 39 around a 40-wide image pin the limit as
    // inclusive.
    testing::expectLimitOutcomes(PngReader::read,
                                 {
                                     {"within the size", &smallFile, DecodeLimits{.maxSide = 40}, nullptr},
                                     {"wider than allowed", &smallFile, DecodeLimits{.maxSide = 39}, "IHDR"},
                                     {"libpng's memory", &bigFile, DecodeLimits{.maxLibraryBytes = 8192},
                                      "more than 8192 bytes of working memory"},
                                     // Skipped unread: neither the chunk cap nor the memory budget sees it.
                                     {"a 2 MB text chunk", &textFile,
                                      DecodeLimits{.maxLibraryBytes = 256 << 10, .maxChunkBytes = 1000}, nullptr},
                                 });
}

TEST(PngReaderTest, ASizeTheDataCannotHoldIsRefusedBeforeThePixelsExist)
{
    // 4096 x 4096 RGBA needs 64 MB of rows: no deflate stream of a few
    // bytes holds them.
    auto file = testing::pngSignature();
    // The chunks are well formed with valid CRCs, so the refusal has to come from weighing the
    // declared size against the four bytes of IDAT.
    for (const auto& chunk : {testing::pngIhdr(4096, 4096, 8, PNG_COLOR_TYPE_RGBA),
                              testing::pngChunk("IDAT", {0x78, 0x9C, 0x03, 0x00}), testing::pngChunk("IEND", {})}) {
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    std::string error;
    EXPECT_TRUE(PngReader::read(file, DecodeLimits{}, error).isEmpty());
    // An empty bitmap alone would also result from a size limit or a damaged chunk, so the reason
    // is checked too.
    EXPECT_NE(error.find("too little data"), std::string::npos) << error;
}

TEST(PngReaderTest, EveryCutShortFileIsAnError)
{
    // At 9 x 6 each of the seven Adam7 passes holds at least one pixel, and the text adds an
    // ancillary chunk to cut through. The image stays small because the file is decoded once for
    // each possible length.
    PngSpec s = spec(9, 6, PNG_COLOR_TYPE_RGBA, 8, true);
    s.text = "avatar";
    testing::expectEveryCutIsAnError(PngReader::read, writePng(s, samplesFor(s)));
}

} // namespace
} // namespace kwibo::platform
