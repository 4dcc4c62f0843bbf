#pragma once

#include <string>
#include <string_view>

namespace kwibo::platform {

// Simple (one character to one character) Unicode case mapping of UTF-8 text
// for the scripts the markets use: ASCII, Latin-1 Supplement, Latin
// Extended-A (Polish, the Dutch ĳ), Greek and Coptic, Cyrillic and Cyrillic
// Supplement. Other characters are kept. Being simple mapping, "ß" keeps its
// form in upper case and "İ" lowers to a plain "i". Ill-formed UTF-8 comes out
// as U+FFFD, so the result is always valid UTF-8.
class UnicodeCase {
public:
    static std::string toUpper(std::string_view utf8);
    static std::string toLower(std::string_view utf8);

    static char32_t upper(char32_t cp);
    static char32_t lower(char32_t cp);
};

} // namespace kwibo::platform
