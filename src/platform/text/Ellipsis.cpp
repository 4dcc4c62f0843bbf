#include "platform/text/Ellipsis.h"

#include "platform/text/Utf8.h"

#include <cstddef>
#include <vector>

namespace kwibo::platform {

namespace {

bool dropsBeforeMark(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == ';' || c == ':' || c == '-';
}

} // namespace

std::string Ellipsis::fit(std::string_view text, const Fits& fits, std::string_view mark)
{
    if (text.empty()) {
        return {};
    }
    // ends[i]: the byte just past code point i, found only as far as asked.
    std::vector<std::size_t> ends;
    std::size_t scanned = 0;
    const auto reach = [&](std::size_t count) {
        while (ends.size() < count && scanned < text.size()) {
            Utf8::decode(text, scanned);
            ends.push_back(scanned);
        }
        return ends.size() >= count;
    };
    const auto whole = [&](std::size_t count) { return count == ends.size() && scanned == text.size(); };
    const auto shortened = [&](std::size_t count) {
        std::size_t bytes = count == 0 ? 0 : ends[count - 1];
        while (bytes > 0 && dropsBeforeMark(text[bytes - 1])) {
            --bytes;
        }
        std::string out(text.substr(0, bytes));
        out += mark;
        return out;
    };

    // Lengths known to fit (lo) and not to (hi, 0 while unknown).
    std::size_t lo = 0;
    std::size_t hi = 0;
    for (std::size_t count = 1; hi == 0; count *= 2) {
        if (!reach(count)) {
            count = ends.size();
        }
        if (whole(count)) {
            if (fits(std::string(text))) {
                return std::string(text);
            }
            hi = count;
        } else if (fits(shortened(count))) {
            lo = count;
        } else {
            hi = count;
        }
    }
    // The whole text can fit where a start with the mark does not when what
    // follows that start is narrower than the mark: a few characters.
    constexpr std::size_t kNarrowerThanMark = 8;
    if (!whole(hi) && !reach(hi + kNarrowerThanMark + 1) && fits(std::string(text))) {
        return std::string(text);
    }
    while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (fits(shortened(mid))) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    // A whole word rather than a part of one, when a shorter cut gives it.
    for (std::size_t count = lo; count > 0; --count) {
        const std::size_t at = ends[count - 1];
        if (at < text.size() && text[at] == ' ') {
            std::size_t bytes = at;
            while (bytes > 0 && dropsBeforeMark(text[bytes - 1])) {
                --bytes;
            }
            if (bytes > 0) {
                std::string candidate = shortened(count);
                if (count == lo || fits(candidate)) {
                    return candidate;
                }
            }
            break;
        }
    }
    return shortened(lo);
}

} // namespace kwibo::platform
