/*
 * Encodes a bitmap to PNG in time slices, so that a large image can be spread over several calls.
 * encodeSlice() sets libpng up on its first call, then writeRows() converts and writes rows until
 * the image or the time budget ends, while the compressed bytes gather in out_ through
 * onPngWrite(). finish() and cancel() both end the job and free the writer and the pixels, after
 * which encodeSlice() returns true at once.
 */
#include "platform/media/PngEncodeJob.h"

#include "platform/debug/DebugConsole.h"
#include "platform/media/PngErrorHandler.h"

#include <png.h>

#include <cmath>

namespace kwibo::platform {

// libpng's state; its errors longjmp back into writeRows, whose frame holds
// nothing with a destructor.
struct PngEncodeJob::Writer {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_byte> row;
    char message[PngErrorHandler::kMessageSize] = {};

    ~Writer()
    {
        if (png != nullptr) {
            png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        }
    }
};

namespace {

void onPngWrite(png_structp png, png_bytep data, png_size_t length)
{
    // The pointer is the address of the job's own out_, so the job must stay in place between
    // slices.
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void onPngFlush(png_structp) {}

} // namespace

PngEncodeJob::PngEncodeJob(const Bitmap& bitmap, int zlibLevel)
    : pixels_(bitmap.pixels()), width_(bitmap.width()), height_(bitmap.height()), transparent_(bitmap.transparent()),
      zlibLevel_(zlibLevel)
{}

PngEncodeJob::~PngEncodeJob() = default;

void PngEncodeJob::setTargetFrameRate(double fps)
{
    // NaN would pass the comparison with zero, hence the isfinite test. A refused rate leaves the
    // earlier one in force.
    if (!std::isfinite(fps) || fps <= 0.0) {
        DebugConsole::line("PngEncoder: refused target frame rate " + std::to_string(fps));
        return;
    }
    fps_ = fps;
}

void PngEncodeJob::cancel()
{
    if (done()) {
        return;
    }
    cancelled_ = true;
    // Without a reason failed() stays false, so only cancelled_ tells this end from a successful
    // one.
    markDone();
    writer_.reset();
    pixels_ = {};
}

void PngEncodeJob::finish(std::string error)
{
    markDone(std::move(error));
    writer_.reset();
    pixels_ = {};
    // An error can come after some rows were written; the partial output is dropped.
    if (failed()) {
        out_.clear();
    }
}

namespace {

// Returns 0 when done, 1 when rows remain, -1 on a libpng error. Only plain
// locals here: a longjmp must not skip a destructor.
int writeRows(png_structp png, png_infop info, png_byte* rowBuffer, const std::uint32_t* pixels, int width, int height,
              bool transparent, bool start, int* row, const std::function<double()>* now, double sliceStartMs,
              double budgetMs)
{
    // A libpng error comes back here with a non-zero value. The jump point is set again for each
    // slice, because the one saved earlier is invalid once that call has returned.
    if (setjmp(png_jmpbuf(png))) {
        return -1;
    }
    if (start) {
        png_write_info(png, info);
    }
    const int channels = transparent ? 4 : 3;
    do {
        const std::uint32_t* src = pixels + static_cast<std::size_t>(*row) * static_cast<std::size_t>(width);
        png_byte* dst = rowBuffer;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t argb = src[x];
            // Reorders an 0xAARRGGBB word into R, G, B, A bytes: 0x80FF4020 becomes FF, 40, 20,
            // 80. Without transparency the last byte is left out.
            dst[0] = static_cast<png_byte>(argb >> 16);
            dst[1] = static_cast<png_byte>(argb >> 8);
            dst[2] = static_cast<png_byte>(argb);
            if (channels == 4) {
                dst[3] = static_cast<png_byte>(argb >> 24);
            }
            dst += channels;
        }
        png_write_row(png, rowBuffer);
        ++*row;
    } while (*row < height && (*now)() - sliceStartMs < budgetMs);
    if (*row < height) {
        return 1;
    }
    png_write_end(png, info);
    return 0;
}

} // namespace

bool PngEncodeJob::encodeSlice(const std::function<double()>& now, double sliceStartMs, double budgetMs)
{
    if (done()) {
        return true;
    }
    if (!started_) {
        if (width_ <= 0 || height_ <= 0) {
            finish("PngEncoder: nothing to encode (empty bitmap)");
            return true;
        }
        writer_ = std::make_unique<Writer>();
        writer_->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, writer_->message, PngErrorHandler::onError,
                                               PngErrorHandler::onWarning);
        if (writer_->png != nullptr) {
            writer_->info = png_create_info_struct(writer_->png);
        }
        if (writer_->png == nullptr || writer_->info == nullptr) {
            finish("PngEncoder: libpng could not start");
            return true;
        }
        png_set_write_fn(writer_->png, &out_, onPngWrite, onPngFlush);
        png_set_compression_level(writer_->png, zlibLevel_);
        png_set_IHDR(writer_->png, writer_->info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_),
                     8, transparent_ ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        writer_->row.resize(static_cast<std::size_t>(width_) * (transparent_ ? 4u : 3u));
    }
    const bool start = !started_;
    started_ = true;
    // row_ goes in by address and keeps its value between calls: if a slice ends with row_ at 40,
    // the next one begins with row 40. `start` is true just once, so the PNG header is written a
    // single time.
    const int result = writeRows(writer_->png, writer_->info, writer_->row.data(), pixels_.data(), width_, height_,
                                 transparent_, start, &row_, &now, sliceStartMs, budgetMs);
    if (result < 0) {
        // The text is copied into a string before finish() frees the writer that holds it.
        finish(std::string("PngEncoder: ") + writer_->message);
        return true;
    }
    if (result == 0) {
        finish({});
        return true;
    }
    return false;
}

} // namespace kwibo::platform
