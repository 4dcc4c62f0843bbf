#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kwibo::platform {

// UTF-8 decoding and encoding shared by the text helpers. Invalid input is
// never rejected: each maximal ill-formed subsequence decodes as U+FFFD (the
// Unicode "substitution of maximal subparts" practice), so any byte string
// gives a valid character stream.
class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    // Decodes the character at `pos` and moves `pos` past it. `pos` must be
    // below text.size(). Surrogate code points and overlong forms are invalid;
    // `valid`, when given, tells a substitution from a real U+FFFD.
    static char32_t decode(std::string_view text, std::size_t& pos, bool* valid = nullptr);

    // Appends the UTF-8 form of `cp`; surrogates and values above U+10FFFF
    // are written as U+FFFD.
    static void append(std::string& out, char32_t cp);

    static bool isValid(std::string_view text);

    // The text with every ill-formed subsequence replaced by U+FFFD.
    static std::string sanitize(std::string_view text);
};

} // namespace kwibo::platform
