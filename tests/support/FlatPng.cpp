/*
 * Builds the file in one vector: signature, IHDR, a single IDAT and IEND. As the pixels are all
 * alike, one row buffer is fed to zlib again and again, and an interlaced image runs the same loop
 * over seven smaller passes. Memory grows with the width and the compressed data, not with the
 * pixel count.
 */
#include "support/FlatPng.h"

#include <zlib.h>

#include <stdexcept>
#include <string>

namespace kwibo::testing {

namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

// The length field counts the data alone but the CRC covers type and data, so `start` is taken
// after the length is written.
void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data)
{
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// Adam7: the first column and row of each pass, and their steps.
constexpr std::uint32_t kStartX[7] = {0, 4, 0, 2, 0, 1, 0};
constexpr std::uint32_t kStepX[7] = {8, 8, 4, 4, 2, 2, 1};
constexpr std::uint32_t kStartY[7] = {0, 0, 4, 0, 2, 0, 1};
constexpr std::uint32_t kStepY[7] = {8, 8, 8, 4, 4, 2, 2};

// Columns or rows in a pass, rounded up: length 10, start 4, step 8 gives (6 + 7) / 8 = 1. The
// comparison keeps the unsigned subtraction from wrapping when the image ends before the start.
std::uint32_t count(std::uint32_t length, std::uint32_t start, std::uint32_t step)
{
    return length > start ? (length - start + step - 1) / step : 0;
}

} // namespace

std::vector<std::uint8_t> flatPng(std::uint32_t width, std::uint32_t height, std::uint32_t argb, bool interlaced)
{
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, width);
    put32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, static_cast<std::uint8_t>(interlaced ? 1 : 0)});
    chunk(out, "IHDR", header);

    // One row of the widest pass: filter byte 0, then the pixels.
    std::vector<std::uint8_t> row(1 + std::size_t{width} * 4);
    for (std::size_t x = 0; x < width; ++x) {
        for (int i = 0; i < 4; ++i) {
            static constexpr int kShift[4] = {16, 8, 0, 24}; // R, G, B, A
            row[1 + x * 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(argb >> kShift[i]);
        }
    }
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) {
        throw std::runtime_error("deflateInit");
    }
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> buffer(1 << 16);
    const auto feed = [&](const std::uint8_t* bytes, std::size_t size, int flush) {
        z.next_in = const_cast<Bytef*>(bytes);
        z.avail_in = static_cast<uInt>(size);
        // A full buffer may mean deflate holds more output, so it runs again until some room is
        // left over.
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            deflate(&z, flush);
            data.insert(data.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
        } while (z.avail_out == 0);
    };
    const int passes = interlaced ? 7 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const std::uint32_t columns = interlaced ? count(width, kStartX[pass], kStepX[pass]) : width;
        const std::uint32_t rows = interlaced ? count(height, kStartY[pass], kStepY[pass]) : height;
        // An empty pass must not even add filter bytes: at width 4 the second pass, starting at
        // column 4, has no columns.
        if (columns == 0) {
            continue;
        }
        for (std::uint32_t y = 0; y < rows; ++y) {
            // A narrower pass takes the front of the same row.
            feed(row.data(), 1 + std::size_t{columns} * 4, Z_NO_FLUSH);
        }
    }
    feed(nullptr, 0, Z_FINISH);
    deflateEnd(&z);
    chunk(out, "IDAT", data);
    chunk(out, "IEND", {});
    return out;
}

} // namespace kwibo::testing
