// Text read as a number: the reply values, the max-age and the lifetime in a
// cache file's name all go through this reader.
#include "FuzzCheck.h"

#include "platform/text/NumberReader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

using kwibo::platform::NumberReader;
namespace fuzz = kwibo::fuzz;

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool sameDouble(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto value = NumberReader::parse(text);
    const double number = NumberReader::toNumber(text);
    const std::int32_t whole = NumberReader::toInt32(text);
    fuzz::require(whole == NumberReader::toInt32(number), "toInt32 of the text and of its number differ");
    if (!value) {
        fuzz::require(sameDouble(number, 0.0), "text that is no number reads as non-zero");
        return 0;
    }
    fuzz::require(sameDouble(number, *value), "toNumber differs from parse");
    fuzz::require(!std::isnan(*value), "a number reads as NaN");
    if (std::isfinite(*value) && std::fabs(*value) < 2147483648.0) {
        fuzz::require(whole == static_cast<std::int32_t>(std::trunc(*value)), "toInt32 does not cut toward zero");
    }

    // What the reader accepts is decimal text, which the C library reads to
    // the same correctly rounded double (both give +/-Infinity past the
    // largest double and a subnormal or +/-0 below the smallest).
    std::string_view body = text;
    while (!body.empty() && isSpace(body.front())) {
        body.remove_prefix(1);
    }
    while (!body.empty() && isSpace(body.back())) {
        body.remove_suffix(1);
    }
    const std::string copy(body);
    char* end = nullptr;
    const double reference = std::strtod(copy.c_str(), &end);
    fuzz::require(end == copy.c_str() + copy.size(), "strtod stops early on accepted text");
    fuzz::require(sameDouble(*value, reference), "the value differs from strtod's");
    return 0;
}
