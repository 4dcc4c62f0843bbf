/*
 * Finds an image's format and claimed size by walking its leading bytes. read() tries the PNG
 * parser, then the JPEG one, and returns the first match. Both take big-endian numbers through
 * be16() and be32(), which check no bounds, so the parsers test the length before calling them.
 */
#include "platform/media/ImageHeader.h"

#include <algorithm>

namespace kwibo::platform {

namespace {

std::uint32_t be16(std::span<const std::uint8_t> b, std::size_t at)
{
    return (std::uint32_t{b[at]} << 8) | b[at + 1];
}

std::uint32_t be32(std::span<const std::uint8_t> b, std::size_t at)
{
    return (be16(b, at) << 16) | be16(b, at + 2);
}

// Sizes beyond int are clamped so that callers compare them safely.
int toInt(std::uint32_t v)
{
    return v > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(v);
}

std::optional<ImageHeader> readPng(std::span<const std::uint8_t> b)
{
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes reach the end of the height: 8 of signature, 4 of chunk length, 4 of type, then
    // width at 16 and height at 20.
    if (b.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), b.begin())) {
        return std::nullopt;
    }
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') {
        return std::nullopt;
    }
    return ImageHeader{"png", toInt(be32(b, 16)), toInt(be32(b, 20))};
}

std::optional<ImageHeader> readJpeg(std::span<const std::uint8_t> b)
{
    // SOI, then the first marker.
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8 || b[2] != 0xFF) {
        return std::nullopt;
    }
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) {
            return std::nullopt;
        }
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) { // end, or scan data before any frame header
            return std::nullopt;
        }
        const std::size_t length = be16(b, at + 2);
        // C4, C8 and CC lie within the range of the frame markers but are not frame headers.
        const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame) {
            // Height is at offset 5 and width at 7, two bytes each, so nine bytes must be present
            // from the marker on.
            if (at + 9 > b.size() || length < 7) {
                return std::nullopt;
            }
            return ImageHeader{"jpeg", toInt(be16(b, at + 7)), toInt(be16(b, at + 5))};
        }
        if (length < 2) {
            return std::nullopt;
        }
        // The length counts its own two bytes but not the marker's: a segment of length 16 at
        // offset 2 puts the next marker at 20.
        at += 2 + length;
    }
    return std::nullopt;
}

} // namespace

std::optional<ImageHeader> ImageHeader::read(std::span<const std::uint8_t> bytes)
{
    for (auto reader : {readPng, readJpeg}) {
        if (auto header = reader(bytes)) {
            return header;
        }
    }
    return std::nullopt;
}

} // namespace kwibo::platform
