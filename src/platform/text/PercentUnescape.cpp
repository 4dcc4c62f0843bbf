/*
 * Decodes "%XX" and "%uXXXX" escapes, working on UTF-16 units between two UTF-8 conversions. Each
 * escape yields one unit, so "%E9" means U+00E9 and not a raw UTF-8 byte. A malformed escape is
 * kept as literal text.
 */
#include "platform/text/PercentUnescape.h"

#include "platform/text/Utf16.h"

#include <optional>

namespace kwibo::platform {
namespace {

std::optional<char16_t> hexUnits(std::u16string_view s, std::size_t at, std::size_t count)
{
    if (at + count > s.size()) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char16_t c = s[i];
        unsigned digit = 0;
        if (c >= u'0' && c <= u'9') {
            digit = c - u'0';
        } else if (c >= u'a' && c <= u'f') {
            digit = c - u'a' + 10;
        } else if (c >= u'A' && c <= u'F') {
            digit = c - u'A' + 10;
        } else {
            return std::nullopt;
        }
        value = value * 16 + digit;
    }
    return static_cast<char16_t>(value);
}

} // namespace

std::string PercentUnescape::unescape(std::string_view text)
{
    if (text.find('%') == std::string_view::npos) {
        // Text without escapes takes the same two conversions, so both paths treat its characters
        // alike.
        return Utf16::toUtf8(Utf16::fromUtf8(text));
    }
    const std::u16string in = Utf16::fromUtf8(text);
    std::u16string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == u'%') {
            if (i + 1 < in.size() && in[i + 1] == u'u') {
                if (const auto unit = hexUnits(in, i + 2, 4)) {
                    // Two escapes that form a surrogate pair, such as "%uD83D%uDE00", end up
                    // adjacent here before the final conversion.
                    out.push_back(*unit);
                    // Five plus the loop's own step skips all six characters.
                    i += 5;
                    continue;
                }
            } else if (const auto unit = hexUnits(in, i + 1, 2)) {
                out.push_back(*unit);
                i += 2;
                continue;
            }
        }
        out.push_back(in[i]);
    }
    return Utf16::toUtf8(out);
}

} // namespace kwibo::platform
