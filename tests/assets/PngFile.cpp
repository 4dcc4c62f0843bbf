/*
 * Reads PNG files at two depths: the first 24 bytes for the size alone, or a full decode to RGBA
 * pixels. The decode walks the chunks, joins the compressed pieces, inflates them with zlib and
 * undoes the row filters from top to bottom. Failure gives an empty optional; chunk checksums are
 * not compared.
 */
#include "PngFile.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <zlib.h>

namespace kwibo::test {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Widening each byte before its shift keeps a high first byte from overflowing a signed int. Bytes
// 00 00 01 02 give 258.
std::uint32_t bigEndian(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Picks whichever of left a, above b and upper-left c is nearest to a + b - c; ties go to a, then
// b. With 10, 20, 10 the target is 20, so b wins.
std::uint8_t paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

} // namespace

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path)
{
    // A file that cannot be opened yields an empty vector, which readRgbaPng then reports as not a
    // PNG.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<PngSize> readPngSize(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::array<std::uint8_t, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size()))
        return std::nullopt;
    if (std::memcmp(head.data(), kSignature.data(), kSignature.size()) != 0 ||
        std::memcmp(head.data() + 12, "IHDR", 4) != 0)
        return std::nullopt;
    return PngSize{bigEndian(head.data() + 16), bigEndian(head.data() + 20)};
}

std::optional<RgbaImage> readRgbaPng(const std::filesystem::path& path, std::string& error)
{
    const auto bytes = readBytes(path);
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature.data(), kSignature.size()) != 0) {
        error = "not a PNG";
        return std::nullopt;
    }
    RgbaImage image;
    std::vector<std::uint8_t> compressed;
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const std::uint32_t length = bigEndian(&bytes[at]);
        const char* type = reinterpret_cast<const char*>(&bytes[at + 4]);
        const std::uint8_t* data = &bytes[at + 8];
        if (at + 12 + length > bytes.size()) {
            error = "truncated chunk";
            return std::nullopt;
        }
        if (std::memcmp(type, "IHDR", 4) == 0) {
            image.width = bigEndian(data);
            image.height = bigEndian(data + 4);
            if (data[8] != 8 || data[9] != 6 || data[12] != 0) {
                error = "not 8-bit non-interlaced RGBA";
                return std::nullopt;
            }
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // Several IDAT chunks can carry one zlib stream, so they are joined before inflating.
            compressed.insert(compressed.end(), data, data + length);
        }
        at += 12 + length;
    }
    const std::size_t stride = std::size_t{image.width} * 4;
    // One filter byte precedes each row: a 6 by 3 image needs (24 + 1) * 3 = 75 bytes.
    std::vector<std::uint8_t> raw((stride + 1) * image.height);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    // rawSize goes in as capacity and comes back as bytes written, so a stream that ends short is
    // caught too.
    if (uncompress(raw.data(), &rawSize, compressed.data(), static_cast<uLong>(compressed.size())) != Z_OK ||
        rawSize != raw.size()) {
        error = "bad image data";
        return std::nullopt;
    }
    image.pixels.resize(stride * image.height);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        const std::uint8_t filter = raw[y * (stride + 1)];
        const std::uint8_t* in = &raw[y * (stride + 1) + 1];
        std::uint8_t* out = &image.pixels[y * stride];
        // Prediction needs the rebuilt row above, not its filtered input, hence the top-down
        // order.
        const std::uint8_t* up = y > 0 ? out - stride : nullptr;
        for (std::size_t i = 0; i < stride; ++i) {
            const int a = i >= 4 ? out[i - 4] : 0;
            const int b = up ? up[i] : 0;
            const int c = (up && i >= 4) ? up[i - 4] : 0;
            int predicted = 0;
            switch (filter) {
            case 0:
                break;
            case 1:
                predicted = a;
                break;
            case 2:
                predicted = b;
                break;
            case 3:
                predicted = (a + b) / 2;
                break;
            case 4:
                predicted = paeth(a, b, c);
                break;
            default:
                error = "unknown row filter";
                return std::nullopt;
            }
            // The sum wraps modulo 256: 250 + 10 stores 4.
            out[i] = static_cast<std::uint8_t>(in[i] + predicted);
        }
    }
    return image;
}

} // namespace kwibo::test
