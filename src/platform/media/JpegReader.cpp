#include "platform/media/JpegReader.h"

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

// Decodes every row, growing `pixels` (reserved in full) a row at a time so
// that data ending early has touched no more memory than it filled; CMYK
// goes through `cmykRow` (width x 4 bytes). Reads on to the end marker.
// Only plain locals, as above.
[[gnu::noinline]] bool readPixels(JpegJob* job, std::vector<std::uint32_t>* pixels, std::uint8_t* cmykRow)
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
    jpeg_start_decompress(&info);
    if (info.output_width != info.image_width || info.output_height != info.image_height ||
        info.output_components != 4) {
        std::snprintf(job->failure.message, sizeof job->failure.message, "unexpected pixel layout");
        return false;
    }
    while (info.output_scanline < info.output_height) {
        const std::size_t start = static_cast<std::size_t>(info.output_scanline) * info.output_width;
        pixels->resize(start + info.output_width);
        std::uint32_t* out = pixels->data() + start;
        JSAMPROW row = cmyk ? cmykRow : reinterpret_cast<JSAMPROW>(out);
        if (jpeg_read_scanlines(&info, &row, 1) != 1) {
            std::snprintf(job->failure.message, sizeof job->failure.message, "rows missing");
            return false;
        }
        if (cmyk) {
            cmykToArgb(cmykRow, out, info.output_width, info.saw_Adobe_marker != FALSE);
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
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height);
    const bool cmyk = job.info.jpeg_color_space == JCS_CMYK || job.info.jpeg_color_space == JCS_YCCK;
    std::vector<std::uint8_t> cmykRow(cmyk ? static_cast<std::size_t>(width) * 4 : 0);
    if (!readPixels(&job, &pixels, cmykRow.data())) {
        error = job.failure.message;
        return {};
    }
    return Bitmap::fromPixels(static_cast<int>(width), static_cast<int>(height), std::move(pixels), false);
}

} // namespace kwibo::platform
