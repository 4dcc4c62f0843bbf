#pragma once

#include "platform/display/Bitmap.h"
#include "platform/media/DecodeLimits.h"

#include <png.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kwibo::platform::testing {

// PNG files written by libpng's own encoder, for any colour type, depth and
// interlacing.
struct PngSpec {
    int width = 1;
    int height = 1;
    int colorType = PNG_COLOR_TYPE_RGBA;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<png_color> palette;
    // tRNS of a palette image: the alpha of the first entries.
    std::vector<png_byte> paletteAlpha;
    // tRNS of a grey or RGB image: the one transparent colour.
    std::optional<png_color_16> keyColor;
    // Written as one tEXt chunk when not empty.
    std::string text;
};

// Samples in rows from the top, as many per pixel as the colour type has
// channels (a palette index for palette images), each below 2^bitDepth.
// Empty on an encoder error.
std::vector<std::uint8_t> writePng(const PngSpec& spec, const std::vector<std::uint16_t>& samples);

// The 8-byte signature, and one chunk with its length and CRC.
std::vector<std::uint8_t> pngSignature();
std::vector<std::uint8_t> pngChunk(std::string_view type, const std::vector<std::uint8_t>& data);
std::vector<std::uint8_t> pngIhdr(std::uint32_t width, std::uint32_t height, int bitDepth, int colorType);

// JPEG files written by libjpeg, every component sampled at full resolution.
struct JpegSpec {
    int width = 1;
    int height = 1;
    // 1 greyscale, 3 RGB, 4 CMYK (with an Adobe marker).
    int components = 3;
    bool progressive = false;
    int quality = 100;
};

// Samples in rows from the top, `components` bytes per pixel. Empty on an
// encoder error.
std::vector<std::uint8_t> writeJpeg(const JpegSpec& spec, const std::vector<std::uint8_t>& samples);

// A GIF of exactly `totalSize` bytes: a screen, no colour table, one frame of
// the given size and place, and LZW data (bytes 0xFF) filling up the rest.
std::vector<std::uint8_t> gifFile(std::uint16_t screenWidth, std::uint16_t screenHeight, std::uint16_t frameWidth,
                                  std::uint16_t frameHeight, std::size_t totalSize, std::uint16_t left = 0,
                                  std::uint16_t top = 0);

// PngReader::read or JpegReader::read.
using ReadFunction = Bitmap (*)(std::span<const std::uint8_t>, const DecodeLimits&, std::string&);

// A file read within some limits: it decodes (no fragment) or fails with the
// fragment in its reason.
struct LimitCase {
    const char* name = nullptr;
    const std::vector<std::uint8_t>* file = nullptr;
    DecodeLimits limits;
    const char* fragment = nullptr;
};
void expectLimitOutcomes(ReadFunction read, const std::vector<LimitCase>& cases);

// Every proper prefix of the file is refused with a reason; the whole decodes.
void expectEveryCutIsAnError(ReadFunction read, const std::vector<std::uint8_t>& file);

} // namespace kwibo::platform::testing
