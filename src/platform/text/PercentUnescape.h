#pragma once

#include <string>
#include <string_view>

namespace kwibo::platform {

// Decodes the percent escapes of a launch link, working on UTF-16 code units:
// - "%XX" (two hex digits) is the code unit 0x00-0xFF, i.e. the Latin-1
//   character with that code (so "%C3%A9" is two characters, not one "é");
// - "%uXXXX" (four hex digits) is that UTF-16 unit; two consecutive escapes
//   forming a surrogate pair give one character outside the BMP;
// - any other "%" stays as it is, together with what follows it.
// The input is UTF-8 (ill-formed bytes read as U+FFFD); the result is valid
// UTF-8: a surrogate left unpaired becomes U+FFFD. Never throws.
class PercentUnescape {
public:
    static std::string unescape(std::string_view text);
};

} // namespace kwibo::platform
