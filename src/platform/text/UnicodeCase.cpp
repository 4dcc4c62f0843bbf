#include "platform/text/UnicodeCase.h"

#include "platform/text/Utf8.h"

namespace kwibo::platform {
namespace {

// A run where upper and lower case alternate: the upper-case letter sits on
// even code points (evenUpper) or odd ones.
struct PairRun {
    char32_t first;
    char32_t last;
    bool evenUpper;
};

constexpr PairRun kPairRuns[] = {
    {0x0100, 0x012F, true},  {0x0132, 0x0137, true}, {0x0139, 0x0148, false}, {0x014A, 0x0177, true},
    {0x0179, 0x017E, false}, {0x0370, 0x0373, true}, {0x0376, 0x0377, true},  {0x03D8, 0x03EF, true},
    {0x03F7, 0x03F8, false}, {0x03FA, 0x03FB, true}, {0x0460, 0x0481, true},  {0x048A, 0x04BF, true},
    {0x04C1, 0x04CE, false}, {0x04D0, 0x052F, true},
};

// Single pairs that follow no run: {upper, lower}.
struct Pair {
    char32_t upper;
    char32_t lower;
};

constexpr Pair kPairs[] = {
    {0x0178, 0x00FF}, // Ÿ ÿ
    {0x037F, 0x03F3}, {0x0386, 0x03AC}, {0x0388, 0x03AD}, {0x0389, 0x03AE}, {0x038A, 0x03AF},
    {0x038C, 0x03CC}, {0x038E, 0x03CD}, {0x038F, 0x03CE}, {0x03CF, 0x03D7}, {0x03F9, 0x03F2},
    {0x03FD, 0x037B}, {0x03FE, 0x037C}, {0x03FF, 0x037D}, {0x04C0, 0x04CF},
};

// Lower-case forms whose upper case is shared with another letter; they map
// one way only.
constexpr Pair kUpperOnly[] = {
    {0x039C, 0x00B5}, // µ micro sign
    {0x0049, 0x0131}, // ı dotless i
    {0x0053, 0x017F}, // ſ long s
    {0x03A3, 0x03C2}, // ς final sigma
    {0x0392, 0x03D0}, {0x0398, 0x03D1}, {0x03A6, 0x03D5}, {0x03A0, 0x03D6},
    {0x039A, 0x03F0}, {0x03A1, 0x03F1}, {0x0395, 0x03F5},
};

// Upper-case forms whose lower case is shared; one way only.
constexpr Pair kLowerOnly[] = {
    {0x0130, 0x0069}, // İ
    {0x03F4, 0x03B8}, // ϴ
};

bool inRun(const PairRun& r, char32_t cp)
{
    return cp >= r.first && cp <= r.last;
}

} // namespace

char32_t UnicodeCase::upper(char32_t cp)
{
    if (cp < 0x80) {
        return cp >= 'a' && cp <= 'z' ? cp - 0x20 : cp;
    }
    if ((cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) || (cp >= 0x03B1 && cp <= 0x03CB && cp != 0x03C2) ||
        (cp >= 0x0430 && cp <= 0x044F)) {
        return cp - 0x20;
    }
    if (cp >= 0x0450 && cp <= 0x045F) {
        return cp - 0x50;
    }
    for (const auto& r : kPairRuns) {
        if (inRun(r, cp)) {
            const bool isUpper = ((cp % 2) == 0) == r.evenUpper;
            return isUpper ? cp : cp - 1;
        }
    }
    for (const auto& p : kPairs) {
        if (p.lower == cp) {
            return p.upper;
        }
    }
    for (const auto& p : kUpperOnly) {
        if (p.lower == cp) {
            return p.upper;
        }
    }
    return cp;
}

char32_t UnicodeCase::lower(char32_t cp)
{
    if (cp < 0x80) {
        return cp >= 'A' && cp <= 'Z' ? cp + 0x20 : cp;
    }
    if ((cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) || (cp >= 0x0391 && cp <= 0x03AB && cp != 0x03A2) ||
        (cp >= 0x0410 && cp <= 0x042F)) {
        return cp + 0x20;
    }
    if (cp >= 0x0400 && cp <= 0x040F) {
        return cp + 0x50;
    }
    for (const auto& r : kPairRuns) {
        if (inRun(r, cp)) {
            const bool isUpper = ((cp % 2) == 0) == r.evenUpper;
            return isUpper ? cp + 1 : cp;
        }
    }
    for (const auto& p : kPairs) {
        if (p.upper == cp) {
            return p.lower;
        }
    }
    for (const auto& p : kLowerOnly) {
        if (p.upper == cp) {
            return p.lower;
        }
    }
    return cp;
}

namespace {

template <typename Map> std::string mapText(std::string_view utf8, Map map)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        Utf8::append(out, map(Utf8::decode(utf8, pos)));
    }
    return out;
}

} // namespace

std::string UnicodeCase::toUpper(std::string_view utf8)
{
    return mapText(utf8, [](char32_t cp) { return upper(cp); });
}

std::string UnicodeCase::toLower(std::string_view utf8)
{
    return mapText(utf8, [](char32_t cp) { return lower(cp); });
}

} // namespace kwibo::platform
