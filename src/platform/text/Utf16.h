#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kwibo::platform {

// Lengths and conversions in UTF-16 code units: the unit that text limits and
// counters of the UI count in. Input UTF-8 may be ill-formed; each ill-formed
// subsequence counts as the one U+FFFD it decodes to.
class Utf16 {
public:
    // Code units of the text: a character outside the BMP counts 2.
    static std::size_t length(std::string_view utf8);

    // The longest prefix of whole characters that fits in `maxUnits` code
    // units. The prefix is cut only between characters, so a surrogate pair
    // or a UTF-8 sequence is never split; its bytes are the input's own.
    static std::string truncate(std::string_view utf8, std::size_t maxUnits);

    static std::u16string fromUtf8(std::string_view utf8);

    // A lone surrogate becomes U+FFFD, so the result is always valid UTF-8.
    static std::string toUtf8(std::u16string_view utf16);
};

} // namespace kwibo::platform
