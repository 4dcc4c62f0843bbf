/*
 * Checks Ellipsis::fit() with a Box that stands for the space on screen and measures text in
 * bytes, so each expected cut can be worked out by hand. The Box also records what it was asked,
 * which lets the second test limit the cost of the search.
 */
#include "platform/text/Ellipsis.h"

#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kwibo::platform {
namespace {

const std::string kMark(Ellipsis::kMark);

// A box that holds `bytes` bytes, counting every candidate it is asked about.
struct Box {
    std::size_t bytes = 0;
    int asked = 0;
    std::size_t longest = 0;
    bool allValid = true;

    // The returned function points back at this Box, so the Box has to outlive the call to fit().
    Ellipsis::Fits fits()
    {
        return [this](const std::string& candidate) {
            ++asked;
            longest = std::max(longest, candidate.size());
            allValid = allValid && Utf8::isValid(candidate);
            return candidate.size() <= bytes;
        };
    }
};

TEST(EllipsisTest, KeepsTheLongestStartThatFitsPreferringWholeWords)
{
    // The mark takes three bytes. With 16 bytes, "Anna Maria Ko" and the mark would fit exactly,
    // but the cut goes back to the whole word. With 10, the first word is cut to 7 letters plus 3.
    const struct {
        const char* name;
        std::string text;
        std::size_t bytes;
        std::string expected;
    } cases[] = {
        {"fits whole", "Anna Maria", 10, "Anna Maria"},
        {"empty", "", 0, ""},
        {"ends after a whole word", "Anna Maria Kowalska", 16, "Anna Maria" + kMark},
        {"a first word too long is cut inside", "Aleksandrowicz Nowak", 10, "Aleksan" + kMark},
        {"blanks and punctuation go before the mark", "Anna,  Maria-Kowalska", 12, "Anna" + kMark},
        {"nothing fits: the mark alone", "Anna", 2, kMark},
        // "ż" takes two bytes: no cut between them.
        {"never inside a character", "Zażółć", 6, "Za" + kMark},
        {"whole though a start with the mark is not", "Zażółć", 10, "Zażółć"},
        {"bad bytes count one by one", "\xFF\xFE\xFD\xFC\xFB", 4, "\xFF" + kMark},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Box box{c.bytes};
        EXPECT_EQ(Ellipsis::fit(c.text, box.fits()), c.expected);
    }
}

TEST(EllipsisTest, EveryCandidateIsWholeCharactersAndTheirNumberIsLogarithmic)
{
    std::string name;
    while (name.size() < 50'000) {
        name += "Zażółć ";
    }
    name += "gęślą";
    for (std::size_t bytes : {std::size_t{1}, std::size_t{7}, std::size_t{40}, std::size_t{1'000}}) {
        SCOPED_TRACE(bytes);
        Box box{bytes};
        const std::string out = Ellipsis::fit(name, box.fits());
        EXPECT_TRUE(box.allValid);
        EXPECT_TRUE(Utf8::isValid(out));
        // The mark is returned even where it does not fit, as with 1 byte, hence the maximum.
        EXPECT_LE(out.size(), std::max(bytes, kMark.size()));
        const int log = static_cast<int>(std::ceil(std::log2(static_cast<double>(bytes) + 1.0)));
        // For 1,000 bytes the logarithm rounds up to 10, so at most 24 questions are allowed for a
        // text of over 50,000 bytes.
        EXPECT_LE(box.asked, 2 * log + 4);
        // Nothing past twice the start kept is ever handed to the box.
        EXPECT_LE(box.longest, 2 * bytes + 2 * kMark.size() + 4);
    }
}

} // namespace
} // namespace kwibo::platform
