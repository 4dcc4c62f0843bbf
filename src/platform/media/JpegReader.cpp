#include "platform/media/JpegReader.h"

#include "platform/media/BoxDownscaler.h"

#include <bit>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace kwibo::platform {

namespace {

// libjpeg's error manager, and where its errors jump to.
struct JpegFailure {
    jpeg_error_mgr manager; // first: libjpeg hands back a pointer to it
    std::jmp_buf jump;
    std::size_t memoryLimit;
    char message[JMSG_LENGTH_MAX];
};

struct JpegProgress {
    jpeg_progress_mgr manager; // first, as above
    int maxScans;
};

// Everything libjpeg touches for one image. Plain data only: libjpeg leaves
// its functions by longjmp.
struct JpegJob {
    jpeg_decompress_struct info;
    JpegFailure failure;
    jpeg_source_mgr source;
    JpegProgress progress;
};

JpegFailure& failureOf(j_common_ptr cinfo)
{
    return *reinterpret_cast<JpegFailure*>(cinfo->err);
}

[[noreturn]] void onError(j_common_ptr cinfo)
{
    JpegFailure& failure = failureOf(cinfo);
    if (cinfo->err->msg_code == JERR_NO_BACKING_STORE) {
        // The whole-image buffers did not fit in max_memory_to_use.
        std::snprintf(failure.message, sizeof failure.message, "needs more than %zu bytes of working memory",
                      failure.memoryLimit);
    } else {
        (*cinfo->err->format_message)(cinfo, failure.message);
    }
    std::longjmp(failure.jump, 1);
}

// A warning means corrupt or missing data, which libjpeg would paper over
// (a file cut short before its end marker becomes a grey image of the full
// size it claims): it ends the decoding like an error. Traces are dropped.
void onMessage(j_common_ptr cinfo, int level)
{
    if (level < 0) {
        onError(cinfo);
    }
}

void onOutput(j_common_ptr) {}

void onProgress(j_common_ptr cinfo)
{
    const auto* progress = reinterpret_cast<const JpegProgress*>(cinfo->progress);
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decompress->input_scan_number > progress->maxScans) {
        JpegFailure& failure = failureOf(cinfo);
        std::snprintf(failure.message, sizeof failure.message, "more than %d scans", progress->maxScans);
        std::longjmp(failure.jump, 1);
    }
}

// The whole file is in the buffer from the start: asking for more means it
// ended early.
void startSource(j_decompress_ptr) {}

boolean refillSource(j_decompress_ptr cinfo)
{
    ERREXIT(cinfo, JERR_INPUT_EOF);
    return FALSE;
}

void skipSource(j_decompress_ptr cinfo, long count)
{
    if (count <= 0) {
        return;
    }
    jpeg_source_mgr* source = cinfo->src;
    if (static_cast<unsigned long>(count) > source->bytes_in_buffer) {
        ERREXIT(cinfo, JERR_INPUT_EOF);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<std::size_t>(count);
}

void endSource(j_decompress_ptr) {}

// Starts libjpeg with the limits and reads up to the first scan. Its errors
// longjmp back here: only plain locals.
[[gnu::noinline]] bool readHeader(JpegJob* job, const DecodeLimits* limits)
{
    if (setjmp(job->failure.jump)) {
        return false;
    }
    jpeg_create_decompress(&job->info);
    job->info.mem->max_memory_to_use = static_cast<long>(limits->maxLibraryBytes);
    job->info.src = &job->source;
    job->info.progress = &job->progress.manager;
    if (jpeg_read_header(&job->info, TRUE) != JPEG_HEADER_OK) {
        std::snprintf(job->failure.message, sizeof job->failure.message, "no image in the data");
        return false;
    }
    return true;
}

// Photoshop writes CMYK inverted (and says so with an Adobe marker).
void cmykToArgb(const std::uint8_t* cmyk, std::uint32_t* out, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4) {
        std::uint32_t ink[4];
        for (int i = 0; i < 4; ++i) {
            ink[i] = inverted ? cmyk[i] : 255u - cmyk[i];
        }
        const std::uint32_t r = (ink[0] * ink[3] + 127) / 255;
        const std::uint32_t g = (ink[1] * ink[3] + 127) / 255;
        const std::uint32_t b = (ink[2] * ink[3] + 127) / 255;
        out[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
}

// Where the rows go: appended to `pixels` (reserved in full), or, for a
// shrunk image, through `row` into `scaler`. CMYK rows go through
// `cmykRow` first. Each buffer is one image row wide.
struct JpegOutput {
    std::vector<std::uint32_t>* pixels;
    BoxDownscaler* scaler;
    // libjpeg's own scaling, 1 / denominator, before the downscaler's.
    unsigned denominator;
    std::uint32_t* row;
    std::uint8_t* cmykRow;
};

// Decodes every row (so that data ending early has touched no more memory
// than it filled) and reads on to the end marker. Only plain locals, as
// above.
[[gnu::noinline]] bool readPixels(JpegJob* job, const JpegOutput* output)
{
    if (setjmp(job->failure.jump)) {
        return false;
    }
    jpeg_decompress_struct& info = job->info;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    if (cmyk) {
        info.out_color_space = JCS_CMYK;
    } else {
        // Bytes in memory order of an 0xAARRGGBB word, alpha 0xFF.
        info.out_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    }
    info.scale_num = 1;
    info.scale_denom = output->denominator;
    jpeg_start_decompress(&info);
    const JDIMENSION width = (info.image_width + output->denominator - 1) / output->denominator;
    const JDIMENSION height = (info.image_height + output->denominator - 1) / output->denominator;
    if (info.output_width != width || info.output_height != height || info.output_components != 4) {
        std::snprintf(job->failure.message, sizeof job->failure.message, "unexpected pixel layout");
        return false;
    }
    while (info.output_scanline < info.output_height) {
        const JDIMENSION y = info.output_scanline;
        std::uint32_t* out = output->row;
        if (output->scaler == nullptr) {
            const std::size_t start = static_cast<std::size_t>(y) * info.output_width;
            output->pixels->resize(start + info.output_width);
            out = output->pixels->data() + start;
        }
        JSAMPROW row = cmyk ? output->cmykRow : reinterpret_cast<JSAMPROW>(out);
        if (jpeg_read_scanlines(&info, &row, 1) != 1) {
            std::snprintf(job->failure.message, sizeof job->failure.message, "rows missing");
            return false;
        }
        if (cmyk) {
            cmykToArgb(output->cmykRow, out, info.output_width, info.saw_Adobe_marker != FALSE);
        }
        if (output->scaler != nullptr) {
            output->scaler->addRow(static_cast<int>(y), out, static_cast<int>(info.output_width));
        }
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

Bitmap JpegReader::read(std::span<const std::uint8_t> bytes, const DecodeLimits& limits, std::string& error)
{
    JpegJob job{};
    job.info.err = jpeg_std_error(&job.failure.manager);
    job.failure.manager.error_exit = onError;
    job.failure.manager.emit_message = onMessage;
    job.failure.manager.output_message = onOutput;
    job.failure.memoryLimit = limits.maxLibraryBytes;
    job.source.next_input_byte = bytes.data();
    job.source.bytes_in_buffer = bytes.size();
    job.source.init_source = startSource;
    job.source.fill_input_buffer = refillSource;
    job.source.skip_input_data = skipSource;
    job.source.resync_to_restart = jpeg_resync_to_restart;
    job.source.term_source = endSource;
    job.progress.manager.progress_monitor = onProgress;
    job.progress.maxScans = limits.maxScans;
    // Runs in this frame, which no longjmp crosses.
    struct Release {
        jpeg_decompress_struct& info;
        ~Release() { jpeg_destroy_decompress(&info); }
    } releaseLibjpeg{job.info};

    if (!readHeader(&job, &limits)) {
        error = job.failure.message;
        return {};
    }
    const JDIMENSION width = job.info.image_width;
    const JDIMENSION height = job.info.image_height;
    const auto side = static_cast<JDIMENSION>(limits.maxSide > 0 ? limits.maxSide : 0);
    if (width == 0 || height == 0 || width > side || height > side) {
        error = "decoded size " + std::to_string(width) + " x " + std::to_string(height) + " refused";
        return {};
    }
    const bool cmyk = job.info.jpeg_color_space == JCS_CMYK || job.info.jpeg_color_space == JCS_YCCK;
    std::vector<std::uint8_t> cmykRow(cmyk ? static_cast<std::size_t>(width) * 4 : 0);
    const auto target = BoxDownscaler::fit(static_cast<int>(width), static_cast<int>(height), limits.fitSide);
    if (target.width == static_cast<int>(width) && target.height == static_cast<int>(height)) {
        std::vector<std::uint32_t> pixels;
        pixels.reserve(static_cast<std::size_t>(width) * height);
        const JpegOutput output{&pixels, nullptr, 1, nullptr, cmykRow.data()};
        if (!readPixels(&job, &output)) {
            error = job.failure.message;
            return {};
        }
        return Bitmap::fromPixels(static_cast<int>(width), static_cast<int>(height), std::move(pixels), false);
    }
    // libjpeg scales by 1/2, 1/4 or 1/8 in its inverse DCT, far cheaper than
    // decoding every pixel: the largest of those that keeps at least the
    // target's size, and the downscaler does the rest.
    unsigned denominator = 8;
    const auto scaled = [&](JDIMENSION length) { return static_cast<int>((length + denominator - 1) / denominator); };
    while (denominator > 1 && (scaled(width) < target.width || scaled(height) < target.height)) {
        denominator /= 2;
    }
    BoxDownscaler scaler({scaled(width), scaled(height)}, target);
    std::vector<std::uint32_t> row(width);
    const JpegOutput output{nullptr, &scaler, denominator, row.data(), cmykRow.data()};
    if (!readPixels(&job, &output)) {
        error = job.failure.message;
        return {};
    }
    return scaler.finish(false);
}

} // namespace kwibo::platform
