#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kwibo::platform {

// Shortens a text to the longest start that, ended with an ellipsis, passes
// a fitting test (a box's layout). The test is asked O(log k) times, k the
// number of characters kept: lengths double until one fails, then a binary
// search between the last two; the text beyond is never handed to it, so a
// text of megabytes costs what its box shows.
//
// Cuts fall between code points only (a bad byte counts as one), at the end
// of a word when the cut leaves a word whole, with the blanks and the
// punctuation , ; : - before the ellipsis dropped.
class Ellipsis {
public:
    static constexpr std::string_view kMark = "\xE2\x80\xA6";

    using Fits = std::function<bool(const std::string& candidate)>;

    // `text` itself when it fits whole; else the longest fitting start with
    // the mark; the mark alone when no start fits.
    static std::string fit(std::string_view text, const Fits& fits, std::string_view mark = kMark);
};

} // namespace kwibo::platform
