/*
 * Plain text helpers that work byte by byte and keep no state. Trimming and prefix tests look at
 * ASCII only, so the bytes of longer UTF-8 characters pass through unaltered.
 */
#include "platform/text/TextUtils.h"

namespace kwibo::platform {

std::string TextUtils::replaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    // An empty `from` would be found at i every time without moving i on, so the loop below would
    // never end.
    if (from.empty()) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (true) {
        const std::size_t hit = text.find(from, i);
        if (hit == std::string_view::npos) {
            out.append(text.substr(i));
            return out;
        }
        out.append(text.substr(i, hit - i));
        out.append(to);
        i = hit + from.size();
    }
}

bool TextUtils::startsWithNoCase(std::string_view text, std::string_view lowerPrefix)
{
    if (text.size() < lowerPrefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            // Only text is folded, so an upper-case letter in lowerPrefix can never match.
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != lowerPrefix[i]) {
            return false;
        }
    }
    return true;
}

bool TextUtils::isAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view TextUtils::trim(std::string_view text)
{
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && isAsciiSpace(text[b])) {
        ++b;
    }
    while (e > b && isAsciiSpace(text[e - 1])) {
        --e;
    }
    // The view points into the caller's characters; all-space text gives b == e, an empty view.
    return text.substr(b, e - b);
}

} // namespace kwibo::platform
