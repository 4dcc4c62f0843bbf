#pragma once

#include <string>
#include <string_view>

namespace kwibo::platform {

class TextUtils {
public:
    // Every occurrence of `from`, exact case, also inside longer words; the
    // text is scanned left to right once, so replacements are not searched
    // again. An empty `from` leaves the text unchanged.
    static std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

    // ASCII white space (space, tab, LF, VT, FF, CR) removed at both ends.
    static std::string_view trim(std::string_view text);

    static bool isAsciiSpace(char c);

    // Whether text begins with prefix, ASCII letters of text compared without
    // case; prefix is given in lower case ("https://").
    static bool startsWithNoCase(std::string_view text, std::string_view lowerPrefix);
};

} // namespace kwibo::platform
