/*
 * Measures, cuts and converts text by stepping through it one character at a time, with Utf8 doing
 * all decoding and encoding. A character from U+10000 up takes two units and any other takes one,
 * and length, truncate and fromUtf8 all apply that same rule.
 */
#include "platform/text/Utf16.h"

#include "platform/text/Utf8.h"

namespace kwibo::platform {

std::size_t Utf16::length(std::string_view utf8)
{
    std::size_t units = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        units += Utf8::decode(utf8, pos) >= 0x10000 ? 2 : 1;
    }
    return units;
}

std::string Utf16::truncate(std::string_view utf8, std::size_t maxUnits)
{
    std::size_t units = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // Decoding moves a copy, so pos stays at the end of the last character that fitted.
        std::size_t next = pos;
        const std::size_t width = Utf8::decode(utf8, next) >= 0x10000 ? 2 : 1;
        if (units + width > maxUnits) {
            break;
        }
        units += width;
        pos = next;
    }
    return std::string(utf8.substr(0, pos));
}

std::u16string Utf16::fromUtf8(std::string_view utf8)
{
    std::u16string out;
    // Each unit uses up at least one input byte, so this is always enough.
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t cp = Utf8::decode(utf8, pos);
        if (cp >= 0x10000) {
            // U+1F600 gives v = 0xF600, split into 0x3D and 0x200: the units 0xD83D and 0xDE00.
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string Utf16::toUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            Utf8::append(out, cp);
            ++i;
        } else {
            // Utf8::append turns a lone surrogate into U+FFFD.
            Utf8::append(out, u);
        }
    }
    return out;
}

} // namespace kwibo::platform
