/*
 * Builds image files in memory for the reader tests and checks how a reader treats them. The PNG
 * and JPEG writers first compare the sample count with the spec, then run libpng or libjpeg in a
 * helper behind setjmp, so a library error comes back as false and leaves the writer to clean up
 * and return an empty vector. The chunk and GIF builders assemble bytes by hand and can declare
 * any size without holding pixels for it. The two expect functions take the reader as a function
 * pointer and report through gtest.
 */
#include "ImageFixtures.h"

#include "platform/media/PngErrorHandler.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace kwibo::platform::testing {

namespace {

int channelsOf(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    default:
        return 4;
    }
}

// libpng hands over the file in pieces; the vector behind the io pointer is the one writePng gave
// to png_set_write_fn.
void appendOutput(png_structp png, png_bytep data, std::size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushOutput(png_structp) {}

// libpng's errors longjmp back here: only plain locals.
bool encodePng(png_structp png, png_infop info, const PngSpec* spec, png_bytepp rows, png_textp text)
{
    // Any libpng error in the calls below lands here a second time with a nonzero value. longjmp
    // runs no destructors, so whatever owns memory belongs in writePng, not in this function.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(spec->width), static_cast<png_uint_32>(spec->height),
                 spec->bitDepth, spec->colorType, spec->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!spec->palette.empty()) {
        png_set_PLTE(png, info, spec->palette.data(), static_cast<int>(spec->palette.size()));
    }
    // A tRNS chunk holds either palette alphas or one key colour, so a non-empty paletteAlpha wins
    // and keyColor is then ignored.
    if (!spec->paletteAlpha.empty()) {
        png_set_tRNS(png, info, spec->paletteAlpha.data(), static_cast<int>(spec->paletteAlpha.size()), nullptr);
    } else if (spec->keyColor) {
        png_color_16 key = *spec->keyColor;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    // Set before png_write_info, which puts the text ahead of the pixel data.
    if (text != nullptr) {
        png_set_text(png, info, text, 1);
    }
    png_write_info(png, info);
    // Runs the Adam7 passes itself when interlacing is on, so the rows describe the full image
    // either way.
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

// The manager has to stay the first member: libjpeg only knows a pointer to it, and onJpegError
// casts that pointer back to the whole struct.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Must not return, since libjpeg cannot go on after error_exit; its default handler would end the
// whole test process.
[[noreturn]] void onJpegError(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
}

// libjpeg's errors longjmp back here: only plain locals.
bool encodeJpeg(jpeg_compress_struct* c, JpegErrors* errors, const JpegSpec* spec, const std::uint8_t* samples,
                unsigned char** buffer, unsigned long* size)
{
    // Armed before jpeg_create_compress, because creation can already raise an error and would
    // otherwise jump through an unset buffer.
    if (setjmp(errors->jump)) {
        return false;
    }
    jpeg_create_compress(c);
    jpeg_mem_dest(c, buffer, size);
    c->image_width = static_cast<JDIMENSION>(spec->width);
    c->image_height = static_cast<JDIMENSION>(spec->height);
    c->input_components = spec->components;
    c->in_color_space = spec->components == 1 ? JCS_GRAYSCALE : spec->components == 4 ? JCS_CMYK : JCS_RGB;
    // Needs in_color_space to be set, as it derives the file's colour space and component count
    // from it. It also resets the other parameters, so quality, sampling and progression have to
    // follow.
    jpeg_set_defaults(c);
    jpeg_set_quality(c, spec->quality, TRUE);
    // The defaults halve the chroma resolution of colour images; factors of 1 for each component
    // keep neighbouring blocks from bleeding into each other.
    for (int i = 0; i < c->num_components; ++i) {
        c->comp_info[i].h_samp_factor = 1;
        c->comp_info[i].v_samp_factor = 1;
    }
    if (spec->progressive) {
        jpeg_simple_progression(c);
    }
    jpeg_start_compress(c, TRUE);
    const std::size_t stride = static_cast<std::size_t>(spec->width) * static_cast<std::size_t>(spec->components);
    while (c->next_scanline < c->image_height) {
        auto row = const_cast<JSAMPROW>(samples + c->next_scanline * stride);
        jpeg_write_scanlines(c, &row, 1);
    }
    jpeg_finish_compress(c);
    return true;
}

// Most significant byte first, as PNG stores its integers: 13 becomes 00 00 00 0D.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

// Least significant byte first, as GIF stores its sizes: 300 (0x012C) becomes 2C 01.
void putLe16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

} // namespace

std::vector<std::uint8_t> writePng(const PngSpec& spec, const std::vector<std::uint16_t>& samples)
{
    const int channels = channelsOf(spec.colorType);
    const std::size_t perRow = static_cast<std::size_t>(spec.width) * static_cast<std::size_t>(channels);
    if (samples.size() != perRow * static_cast<std::size_t>(spec.height)) {
        return {};
    }
    // Rounded up to whole bytes, as each PNG row starts on a byte boundary: 5 grey pixels of 2
    // bits make 10 bits, and (10 + 7) / 8 gives 2 bytes.
    const std::size_t rowBytes = (perRow * static_cast<std::size_t>(spec.bitDepth) + 7) / 8;
    // The zero fill matters for depths below 8, where samples are ORed into shared bytes.
    std::vector<std::uint8_t> packed(rowBytes * static_cast<std::size_t>(spec.height), 0);
    for (int y = 0; y < spec.height; ++y) {
        std::uint8_t* row = packed.data() + static_cast<std::size_t>(y) * rowBytes;
        for (std::size_t i = 0; i < perRow; ++i) {
            const std::uint16_t v = samples[static_cast<std::size_t>(y) * perRow + i];
            if (spec.bitDepth == 16) {
                row[2 * i] = static_cast<std::uint8_t>(v >> 8);
                row[2 * i + 1] = static_cast<std::uint8_t>(v);
            } else if (spec.bitDepth == 8) {
                row[i] = static_cast<std::uint8_t>(v);
            } else {
                const std::size_t bit = i * static_cast<std::size_t>(spec.bitDepth);
                // The leftmost pixel takes the highest bits. At depth 2, sample 5 starts at bit
                // 10, so it goes into byte 1 with a shift of 8 - 2 - 2 = 4. A sample of 2^bitDepth
                // or more would spill into its neighbour's bits.
                const int shift = 8 - spec.bitDepth - static_cast<int>(bit % 8);
                row[bit / 8] |= static_cast<std::uint8_t>(v << shift);
            }
        }
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(spec.height));
    for (int y = 0; y < spec.height; ++y) {
        rows[static_cast<std::size_t>(y)] = packed.data() + static_cast<std::size_t>(y) * rowBytes;
    }

    char message[PngErrorHandler::kMessageSize] = {};
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, message, PngErrorHandler::onError, PngErrorHandler::onWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    std::vector<std::uint8_t> out;
    if (info != nullptr) {
        png_set_write_fn(png, &out, appendOutput, flushOutput);
        // png_text wants mutable char pointers, so key and value are local copies that live until
        // the encoding is over.
        std::string key = "Comment";
        std::string value = spec.text;
        png_text text{};
        text.compression = PNG_TEXT_COMPRESSION_NONE;
        text.key = key.data();
        text.text = value.data();
        text.text_length = value.size();
        // An error may strike after some bytes were appended; clearing them keeps a half-written
        // file from passing as a fixture.
        if (!encodePng(png, info, &spec, rows.data(), spec.text.empty() ? nullptr : &text)) {
            out.clear();
        }
    }
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    return out;
}

std::vector<std::uint8_t> pngSignature()
{
    return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
}

std::vector<std::uint8_t> pngChunk(std::string_view type, const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> out;
    put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers type and data but not the length, hence the skip of 4 bytes. With empty data
    // the chunk is 12 bytes long.
    const auto crc = ::crc32(::crc32(0, nullptr, 0), out.data() + 4, static_cast<uInt>(out.size() - 4));
    put32(out, static_cast<std::uint32_t>(crc));
    return out;
}

std::vector<std::uint8_t> pngIhdr(std::uint32_t width, std::uint32_t height, int bitDepth, int colorType)
{
    std::vector<std::uint8_t> data;
    put32(data, width);
    put32(data, height);
    // The zeros are compression method, filter method and no interlacing. Nothing is validated
    // here, so a test can declare sizes or depths that an encoder would refuse.
    data.insert(data.end(), {static_cast<std::uint8_t>(bitDepth), static_cast<std::uint8_t>(colorType), 0, 0, 0});
    return pngChunk("IHDR", data);
}

std::vector<std::uint8_t> writeJpeg(const JpegSpec& spec, const std::vector<std::uint8_t>& samples)
{
    // encodeJpeg steps through the samples by stride without a bounds check, so the count has to
    // match exactly.
    if (samples.size() != static_cast<std::size_t>(spec.width) * static_cast<std::size_t>(spec.height) *
                              static_cast<std::size_t>(spec.components)) {
        return {};
    }
    // Zeroed so that jpeg_destroy_compress below finds no memory manager to release if creation
    // itself failed.
    jpeg_compress_struct c{};
    JpegErrors errors{};
    // jpeg_std_error fills in all the handlers, so error_exit can only be replaced after it.
    c.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onJpegError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<std::uint8_t> out;
    if (encodeJpeg(&c, &errors, &spec, samples.data(), &buffer, &size) && buffer != nullptr) {
        out.assign(buffer, buffer + size);
    }
    jpeg_destroy_compress(&c);
    // jpeg_mem_dest allocated this with malloc, as it was given a null buffer.
    std::free(buffer);
    return out;
}

std::vector<std::uint8_t> gifFile(std::uint16_t screenWidth, std::uint16_t screenHeight, std::uint16_t frameWidth,
                                  std::uint16_t frameHeight, std::size_t totalSize, std::uint16_t left,
                                  std::uint16_t top)
{
    std::vector<std::uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    putLe16(out, screenWidth);
    putLe16(out, screenHeight);
    out.insert(out.end(), {0x00, 0x00, 0x00}); // no global colour table
    out.push_back(',');
    putLe16(out, left);
    putLe16(out, top);
    putLe16(out, frameWidth);
    putLe16(out, frameHeight);
    out.push_back(0x00); // no local colour table, not interlaced
    out.push_back(0x08); // LZW minimum code size
    // One data sub-block, its terminator and the trailer fill the rest.
    const std::size_t data = totalSize > out.size() + 3 ? totalSize - out.size() - 3 : 1;
    out.push_back(static_cast<std::uint8_t>(data > 255 ? 255 : data));
    out.insert(out.end(), data, 0xFF);
    out.push_back(0x00);
    out.push_back(';');
    return out;
}

// Uses EXPECT rather than ASSERT, so one failing case does not hide the others; the trace names
// the case. The files are held by pointer and must outlive the call.
void expectLimitOutcomes(ReadFunction read, const std::vector<LimitCase>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const Bitmap bitmap = read(*c.file, c.limits, error);
        if (c.fragment == nullptr) {
            EXPECT_FALSE(bitmap.isEmpty()) << error;
        } else {
            EXPECT_TRUE(bitmap.isEmpty());
            EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
        }
    }
}

// Decodes once per byte of the file, starting with an empty span, so it wants small files. The
// first ASSERT also catches a writer that failed and returned nothing.
void expectEveryCutIsAnError(ReadFunction read, const std::vector<std::uint8_t>& file)
{
    ASSERT_FALSE(file.empty());
    for (std::size_t size = 0; size < file.size(); ++size) {
        std::string error;
        const Bitmap bitmap = read(std::span<const std::uint8_t>(file.data(), size), DecodeLimits{}, error);
        ASSERT_TRUE(bitmap.isEmpty()) << "cut to " << size << " of " << file.size() << " bytes";
        ASSERT_FALSE(error.empty()) << "cut to " << size;
    }
    // Without this check a reader that refuses everything would pass the loop above.
    std::string error;
    EXPECT_FALSE(read(file, DecodeLimits{}, error).isEmpty()) << error;
}

} // namespace kwibo::platform::testing
