/*
 * Turns bytes into code points and back. The decoder moves forward at least one byte on every
 * call, which is what lets loops over any input end. Checking and sanitizing are both built on it,
 * so they agree on what is ill-formed.
 */
#include "platform/text/Utf8.h"

#include <cstdint>

namespace kwibo::platform {

char32_t Utf8::decode(std::string_view text, std::size_t& pos, bool* valid)
{
    if (valid != nullptr) {
        *valid = false;
    }
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        if (valid != nullptr) {
            *valid = true;
        }
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    // Bounds of the second byte exclude overlongs, surrogates and > U+10FFFF.
    std::uint8_t lo = 0x80;
    std::uint8_t hi = 0xBF;
    // 0x80-0xBF cannot start a character, 0xC0 and 0xC1 would only start overlong forms, and 0xF5
    // and up would exceed U+10FFFF; these fall to the last branch and use up one byte.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) {
            lo = 0xA0;
        } else if (b0 == 0xED) {
            hi = 0x9F;
        }
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) {
            lo = 0x90;
        } else if (b0 == 0xF4) {
            hi = 0x8F;
        }
    } else {
        ++pos;
        return kReplacement;
    }
    std::size_t i = pos + 1;
    for (int k = 0; k < extra; ++k, ++i) {
        if (i >= text.size()) {
            // Text that ends inside a character gives one U+FFFD for the whole cut-off tail.
            pos = i;
            return kReplacement;
        }
        const std::uint8_t b = byte(i);
        const std::uint8_t min = k == 0 ? lo : 0x80;
        const std::uint8_t max = k == 0 ? hi : 0xBF;
        if (b < min || b > max) {
            // The offending byte starts the next character.
            pos = i;
            return kReplacement;
        }
        // Each further byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    pos = i;
    if (valid != nullptr) {
        *valid = true;
    }
    return cp;
}

void Utf8::append(std::string& out, char32_t cp)
{
    // Must come before the length is chosen, so that the replacement gets its own three bytes.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        cp = kReplacement;
    }
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // U+00E9 becomes C3 A9: the top bits 0x3 and the low six bits 0x29.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool Utf8::isValid(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        bool valid = false;
        decode(text, pos, &valid);
        // The flag is needed because a correctly encoded U+FFFD returns the same value as a
        // substitution.
        if (!valid) {
            return false;
        }
    }
    return true;
}

std::string Utf8::sanitize(std::string_view text)
{
    if (isValid(text)) {
        return std::string(text);
    }
    std::string out;
    // One bad byte grows to three, so the result can be longer than the input.
    out.reserve(text.size() + 8);
    std::size_t pos = 0;
    while (pos < text.size()) {
        append(out, decode(text, pos));
    }
    return out;
}

} // namespace kwibo::platform
