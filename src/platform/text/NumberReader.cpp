/*
 * Reads a decimal number from text and can wrap it into 32 bits. parse first checks the whole
 * grammar by hand, tracking the number's size as it goes, and only then lets from_chars compute
 * the value. toNumber turns a failed parse into 0, and the text form of toInt32 builds on that.
 */
#include "platform/text/NumberReader.h"

#include "platform/text/TextUtils.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace kwibo::platform {
namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<double> NumberReader::parse(std::string_view text)
{
    const std::string_view s = TextUtils::trim(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const std::size_t bodyStart = i;
    // Decimal exponent of the first significant digit, to tell an overflow
    // from an underflow when from_chars reports the value out of range.
    long long magnitude = 0;
    bool seenSignificant = false;
    std::size_t intDigits = 0;
    while (i < s.size() && isDigit(s[i])) {
        if (s[i] != '0' && !seenSignificant) {
            seenSignificant = true;
            magnitude = 0;
        }
        // Leading zeros do not count: "00123" ends with magnitude 3, the number of digits from the
        // first nonzero one.
        if (seenSignificant) {
            ++magnitude;
        }
        ++i;
        ++intDigits;
    }
    std::size_t fracDigits = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            if (!seenSignificant) {
                if (s[i] != '0') {
                    seenSignificant = true;
                } else {
                    // Each zero between the point and the first nonzero digit lowers the
                    // magnitude: "0.001" gives -2.
                    --magnitude;
                }
            }
            ++i;
            ++fracDigits;
        }
    }
    // Rejects a lone sign or a lone point.
    if (intDigits + fracDigits == 0) {
        return std::nullopt;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            expNegative = s[i] == '-';
            ++i;
        }
        const std::size_t expStart = i;
        long long exp = 0;
        while (i < s.size() && isDigit(s[i])) {
            // Further digits are still consumed but no longer added, so a very long exponent
            // cannot overflow exp.
            if (exp < 1'000'000'000) {
                exp = exp * 10 + (s[i] - '0');
            }
            ++i;
        }
        if (i == expStart) {
            return std::nullopt;
        }
        magnitude += expNegative ? -exp : exp;
    }
    if (i != s.size()) {
        return std::nullopt;
    }
    // Zero returns early with its sign kept, whatever the exponent says.
    if (!seenSignificant) {
        return negative ? -0.0 : 0.0;
    }
    // The sign is left out because from_chars does not accept a leading "+"; it is applied at the
    // end.
    const std::string_view body = s.substr(bodyStart);
    double value = 0;
    const auto res = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // "1e400" has magnitude 401 and becomes infinity; "1e-400" has -399 and becomes zero.
        value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (res.ec != std::errc() || res.ptr != body.data() + body.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

double NumberReader::toNumber(std::string_view text)
{
    return parse(text).value_or(0.0);
}

std::int32_t NumberReader::toInt32(std::string_view text)
{
    return toInt32(toNumber(text));
}

std::int32_t NumberReader::toInt32(double value)
{
    if (!std::isfinite(value)) {
        return 0;
    }
    constexpr double two32 = 4294967296.0;
    // Exact: fmod of a whole double by a power of two loses nothing.
    double wrapped = std::fmod(std::trunc(value), two32);
    // fmod keeps the sign of its input, so negatives are shifted into 0 to 2^32 first: -1 becomes
    // 4294967295.
    if (wrapped < 0) {
        wrapped += two32;
    }
    // The upper half maps to negatives: 3000000000 becomes -1294967296, which makes the cast fit.
    if (wrapped >= 2147483648.0) {
        wrapped -= two32;
    }
    return static_cast<std::int32_t>(wrapped);
}

} // namespace kwibo::platform
