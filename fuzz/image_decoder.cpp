// Avatar bytes from the network or the cache, decoded the way every image
// of the app is.
#include "FuzzCheck.h"

#include "platform/debug/DebugConsole.h"
#include "platform/media/BitmapDecoder.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

using kwibo::platform::BitmapDecoder;
namespace fuzz = kwibo::fuzz;

// Silences the debug console once, then hands each input to the decoder and checks that its answer
// is consistent. An empty bitmap must come with a reason, and a filled one with no error, sides
// within the limit and a complete pixel buffer.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kwibo::platform::DebugConsole::setQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const auto bitmap = BitmapDecoder::decodeNow(std::span<const std::uint8_t>(data, size), error);
    if (bitmap.isEmpty()) {
        fuzz::require(!error.empty(), "an image refused without a reason");
        return 0;
    }
    fuzz::require(error.empty(), "a decoded image with an error");
    fuzz::require(bitmap.width() <= BitmapDecoder::kMaxSide && bitmap.height() <= BitmapDecoder::kMaxSide,
                  "an image beyond the size limit was decoded");
    // Widening the width first makes the multiplication run in size_t. A 3x2 bitmap must hold
    // exactly 6 pixels.
    fuzz::require(bitmap.pixels().size() == static_cast<std::size_t>(bitmap.width()) * bitmap.height(),
                  "the pixels do not fill the bitmap");
    return 0;
}
