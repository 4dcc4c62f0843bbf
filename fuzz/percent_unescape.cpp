// Percent escapes decoded as the classic script `unescape` does (deep-link
// text goes through it).
#include "FuzzCheck.h"

#include "platform/text/PercentUnescape.h"
#include "platform/text/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using kwibo::platform::PercentUnescape;
using kwibo::platform::Utf8;
namespace fuzz = kwibo::fuzz;

// Decodes arbitrary bytes, which need not be UTF-8 themselves, and requires valid UTF-8 back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string out = PercentUnescape::unescape(text);
    fuzz::require(Utf8::isValid(out), "the result is not valid UTF-8");
    // With no '%' there is nothing to decode, so sanitize() alone predicts the exact result; text
    // with escapes gets only the validity check.
    if (text.find('%') == std::string_view::npos) {
        fuzz::require(out == Utf8::sanitize(text), "text without escapes changed beyond U+FFFD substitution");
    }
    return 0;
}
