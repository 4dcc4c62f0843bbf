#include "platform/media/PngReader.h"

#include "platform/media/BoxDownscaler.h"
#include "platform/media/PngErrorHandler.h"

#include <png.h>

#include <bit>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kwibo::platform {

namespace {

// Everything libpng's callbacks reach. Plain data only: libpng leaves its
// functions by longjmp.
struct PngInput {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
    // What libpng may still allocate for this image.
    std::size_t budget;
    bool overBudget;
    char message[PngErrorHandler::kMessageSize];
};

struct PngLayout {
    png_uint_32 width;
    png_uint_32 height;
    bool alpha;
    bool interlaced;
    // Shrunk while read (limits' fitSide): interlaced rows then come pass
    // by pass, as libpng stores them.
    bool shrink;
    BoxDownscaler::Size target;
};

constexpr std::uint64_t kMaxDeflateRatio = 1032;

// Each block starts with its size, so that freeing gives it back to the budget.
constexpr std::size_t kBlockHeader = alignof(std::max_align_t);

png_voidp allocate(png_structp png, png_alloc_size_t size)
{
    auto* in = static_cast<PngInput*>(png_get_mem_ptr(png));
    if (size > in->budget || in->budget - size < kBlockHeader) {
        in->overBudget = true;
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(std::malloc(size + kBlockHeader));
    if (block == nullptr) {
        return nullptr;
    }
    const std::size_t total = size + kBlockHeader;
    std::memcpy(block, &total, sizeof total);
    in->budget -= total;
    return block + kBlockHeader;
}

void release(png_structp png, png_voidp pointer)
{
    if (pointer == nullptr) {
        return;
    }
    auto* in = static_cast<PngInput*>(png_get_mem_ptr(png));
    auto* block = static_cast<unsigned char*>(pointer) - kBlockHeader;
    std::size_t total = 0;
    std::memcpy(&total, block, sizeof total);
    in->budget += total;
    std::free(block);
}

void readInput(png_structp png, png_bytep out, std::size_t length)
{
    auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
    if (length > in->size - in->at) {
        png_error(png, "the data ends before the image does");
    }
    std::memcpy(out, in->data + in->at, length);
    in->at += length;
}

// Sets the limits, reads up to the image data and asks for 8-bit ARGB words.
// Its errors longjmp back here: only plain locals.
[[gnu::noinline]] bool readLayout(png_structp png, png_infop info, PngInput* in, const DecodeLimits* limits,
                                  PngLayout* layout)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_read_fn(png, in, readInput);
    const auto side = static_cast<png_uint_32>(limits->maxSide > 0 ? limits->maxSide : 1);
    png_set_user_limits(png, side, side);
    png_set_chunk_malloc_max(png, limits->maxChunkBytes);
    png_set_chunk_cache_max(png, static_cast<png_uint_32>(limits->maxChunks > 0 ? limits->maxChunks : 0));
    // Every chunk but the image's own and tRNS is skipped unread.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colorType = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
    // Deflate packs at most 1032 bytes into one: a file that small cannot
    // hold the rows it claims, so it is refused before they are allocated.
    const std::uint64_t rowBytes = (std::uint64_t{width} * png_get_channels(png, info) * std::uint64_t(depth) + 7) / 8;
    if (std::uint64_t{height} * rowBytes / kMaxDeflateRatio > in->size) {
        png_error(png, "too little data for the size it claims");
    }
    const bool keyed = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || keyed;
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (keyed) {
        png_set_tRNS_to_alpha(png);
    }
    if (depth == 16) {
        png_set_scale_16(png);
    }
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) {
        png_set_gray_to_rgb(png);
    }
    // Bytes in memory order of an 0xAARRGGBB word.
    if constexpr (std::endian::native == std::endian::little) {
        if (!alpha) {
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        }
        png_set_bgr(png);
    } else {
        if (alpha) {
            png_set_swap_alpha(png);
        } else {
            png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
        }
    }
    // Within the user limits set above, so both fit in an int.
    const auto target = BoxDownscaler::fit(static_cast<int>(width), static_cast<int>(height), limits->fitSide);
    const bool shrink = target.width != static_cast<int>(width) || target.height != static_cast<int>(height);
    // A shrunk interlaced image is read pass by pass, one row at a time;
    // libpng's own handling would need the whole image.
    const bool interlaced =
        shrink ? png_get_interlace_type(png, info) != PNG_INTERLACE_NONE : png_set_interlace_handling(png) > 1;
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4) {
        png_error(png, "unexpected pixel layout");
    }
    layout->width = width;
    layout->height = height;
    layout->alpha = alpha;
    layout->interlaced = interlaced;
    layout->shrink = shrink;
    layout->target = target;
    return true;
}

// Reads every row and the chunks up to the end of the file. An interlaced
// image goes into `rows` over the whole of `pixels`; any other grows
// `pixels` (reserved in full) a row at a time, so that data ending early
// has touched no more memory than it filled. Only plain locals, as above.
[[gnu::noinline]] bool readPixels(png_structp png, const PngLayout* layout, std::vector<std::uint32_t>* pixels,
                                  png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    if (layout->interlaced) {
        png_read_image(png, rows);
    } else {
        for (png_uint_32 y = 0; y < layout->height; ++y) {
            pixels->resize(static_cast<std::size_t>(y + 1) * layout->width);
            png_read_row(png, reinterpret_cast<png_bytep>(pixels->data() + static_cast<std::size_t>(y) * layout->width),
                         nullptr);
        }
    }
    png_read_end(png, nullptr);
    return true;
}

// Reads every row into `row` (one image row wide) and adds it to the
// downscaler, then the chunks up to the end of the file. Only plain locals,
// as above.
[[gnu::noinline]] bool readShrunk(png_structp png, const PngLayout* layout, std::uint32_t* row, BoxDownscaler* scaler)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    const int passes = layout->interlaced ? 7 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const png_uint_32 columns = layout->interlaced ? PNG_PASS_COLS(layout->width, pass) : layout->width;
        const png_uint_32 rows = layout->interlaced ? PNG_PASS_ROWS(layout->height, pass) : layout->height;
        // libpng skips the passes an image too small has no pixels in.
        if (columns == 0 || rows == 0) {
            continue;
        }
        const int firstX = layout->interlaced ? PNG_PASS_START_COL(pass) : 0;
        const int stepX = layout->interlaced ? PNG_PASS_COL_OFFSET(pass) : 1;
        for (png_uint_32 r = 0; r < rows; ++r) {
            png_read_row(png, reinterpret_cast<png_bytep>(row), nullptr);
            const auto y = layout->interlaced ? PNG_ROW_FROM_PASS_ROW(r, pass) : r;
            scaler->addRow(static_cast<int>(y), row, static_cast<int>(columns), firstX, stepX);
        }
    }
    png_read_end(png, nullptr);
    return true;
}

std::string failureText(const PngInput& in, const DecodeLimits& limits)
{
    if (in.overBudget) {
        return "needs more than " + std::to_string(limits.maxLibraryBytes) + " bytes of working memory";
    }
    return in.message[0] != '\0' ? std::string(in.message) : std::string("unknown libpng error");
}

} // namespace

Bitmap PngReader::read(std::span<const std::uint8_t> bytes, const DecodeLimits& limits, std::string& error)
{
    PngInput in{};
    in.data = bytes.data();
    in.size = bytes.size();
    in.budget = limits.maxLibraryBytes;

    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, in.message, PngErrorHandler::onError,
                                               PngErrorHandler::onWarning, &in, allocate, release);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Runs in this frame, which no longjmp crosses.
    struct Release {
        png_structp& png;
        png_infop& info;
        ~Release()
        {
            if (png != nullptr) {
                png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
            }
        }
    } releaseLibpng{png, info};
    if (info == nullptr) {
        error = in.overBudget ? failureText(in, limits) : "libpng could not start";
        return {};
    }

    PngLayout layout{};
    if (!readLayout(png, info, &in, &limits, &layout)) {
        error = failureText(in, limits);
        return {};
    }
    const auto side = static_cast<png_uint_32>(limits.maxSide > 0 ? limits.maxSide : 0);
    if (layout.width == 0 || layout.height == 0 || layout.width > side || layout.height > side) {
        error = "decoded size " + std::to_string(layout.width) + " x " + std::to_string(layout.height) + " refused";
        return {};
    }
    if (layout.shrink) {
        BoxDownscaler scaler({static_cast<int>(layout.width), static_cast<int>(layout.height)}, layout.target);
        std::vector<std::uint32_t> row(layout.width);
        if (!readShrunk(png, &layout, row.data(), &scaler)) {
            error = failureText(in, limits);
            return {};
        }
        return scaler.finish(layout.alpha);
    }
    const std::size_t count = static_cast<std::size_t>(layout.width) * layout.height;
    std::vector<std::uint32_t> pixels;
    pixels.reserve(count);
    std::vector<png_bytep> rows;
    if (layout.interlaced) {
        pixels.resize(count);
        rows.resize(layout.height);
        for (png_uint_32 y = 0; y < layout.height; ++y) {
            rows[y] = reinterpret_cast<png_bytep>(pixels.data() + static_cast<std::size_t>(y) * layout.width);
        }
    }
    if (!readPixels(png, &layout, &pixels, rows.data())) {
        error = failureText(in, limits);
        return {};
    }
    return Bitmap::fromPixels(static_cast<int>(layout.width), static_cast<int>(layout.height), std::move(pixels),
                              layout.alpha);
}

} // namespace kwibo::platform
