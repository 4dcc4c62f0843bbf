// Avatar bytes from the network or the cache, decoded the way every image
// of the app is.
#include "FuzzCheck.h"

#include "platform/debug/DebugConsole.h"
#include "platform/media/BitmapDecoder.h"
#include "platform/media/BoxDownscaler.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

using kwibo::platform::BitmapDecoder;
using kwibo::platform::BoxDownscaler;
namespace fuzz = kwibo::fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kwibo::platform::DebugConsole::setQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    std::string error;
    // The decoder answers in two ways that have to agree: an empty bitmap must come with a reason
    // in `error`, and a filled one must leave `error` empty.
    const auto bitmap = BitmapDecoder::decodeNow(bytes, error);
    if (bitmap.isEmpty()) {
        fuzz::require(!error.empty(), "an image refused without a reason");
    } else {
        fuzz::require(error.empty(), "a decoded image with an error");
        fuzz::require(bitmap.width() <= BitmapDecoder::kMaxSide && bitmap.height() <= BitmapDecoder::kMaxSide,
                      "an image beyond the size limit was decoded");
        // The cast comes before the product, so the multiplication itself is done in std::size_t
        // and not widened afterwards.
        fuzz::require(bitmap.pixels().size() == static_cast<std::size_t>(bitmap.width()) * bitmap.height(),
                      "the pixels do not fill the bitmap");
    }

    // The same bytes shrunk while decoded, as an avatar is.
    kwibo::platform::DecodeLimits limits;
    limits.fitSide = 50;
    std::string shrinkError;
    const auto shrunk = BitmapDecoder::decodeNow(bytes, shrinkError, limits);
    // An empty result ends the run even if the full decode succeeded: nothing here demands that
    // both passes accept the same input.
    if (shrunk.isEmpty()) {
        fuzz::require(!shrinkError.empty(), "a shrunk image refused without a reason");
        return 0;
    }
    fuzz::require(shrunk.width() <= limits.fitSide && shrunk.height() <= limits.fitSide,
                  "a shrunk image beyond the side asked for");
    fuzz::require(shrunk.pixels().size() == static_cast<std::size_t>(shrunk.width()) * shrunk.height(),
                  "the shrunk pixels do not fill the bitmap");
    // The expected size is worked out from the full bitmap's sides, so it can only be compared
    // when that decode succeeded too. An image decoded only in its shrunk form is held to the side
    // limit and the pixel count alone.
    if (!bitmap.isEmpty()) {
        const auto fitted = BoxDownscaler::fit(bitmap.width(), bitmap.height(), limits.fitSide);
        fuzz::require(shrunk.width() == fitted.width && shrunk.height() == fitted.height,
                      "the shrunk size does not follow the full one");
    }
    return 0;
}
