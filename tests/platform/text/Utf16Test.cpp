/*
 * Checks how UTF-8 text is measured, cut and converted in UTF-16 code units, and how UTF-8 is
 * validated and repaired. A character above U+FFFF counts as two units, and a cut sequence such as
 * F0 9F 98 counts as one, like the U+FFFD that would replace it. Cutting must not split a
 * surrogate pair.
 */
#include "platform/text/Utf16.h"
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

using namespace kwibo::platform;

TEST(Utf16, LengthCountsCodeUnits)
{
    struct Case {
        const char* text;
        std::size_t units;
    };
    const Case cases[] = {
        {"", 0}, {"abc", 3}, {"zażółć", 6}, {"中文", 2}, {"😀", 2}, {"a😀b", 4}, {"\xFF", 1}, {"\xF0\x9F\x98", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf16::length(c.text), c.units) << c.text;
    }
}

TEST(Utf16, TruncateStopsBetweenCharacters)
{
    struct Case {
        const char* text;
        std::size_t max;
        const char* kept;
    };
    // A limit of 2 falls inside the pair of a😀, so only a is kept. The stray FF byte counts as one
    // unit but is kept as it is, not repaired.
    const Case cases[] = {
        {"abcdef", 3, "abc"}, {"abc", 10, "abc"}, {"ąęł", 2, "ąę"}, {"a😀", 2, "a"},
        {"a😀", 3, "a😀"},      {"😀😀", 1, ""},      {"abc", 0, ""},   {"x\xFFy", 2, "x\xFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf16::truncate(c.text, c.max), c.kept) << c.text << " max " << c.max;
    }
}

TEST(Utf16, ConversionsRoundTripAndRepairLoneSurrogates)
{
    const std::string text = "Zażółć 中文 😀!";
    const std::u16string units = Utf16::fromUtf8(text);
    EXPECT_EQ(units.size(), Utf16::length(text));
    EXPECT_EQ(units, u"Zażółć 中文 😀!");
    EXPECT_EQ(Utf16::toUtf8(units), text);

    const std::u16string lone = {u'a', char16_t(0xD83D), u'b', char16_t(0xDE00)};
    EXPECT_EQ(Utf16::toUtf8(lone), "a\xEF\xBF\xBD"
                                   "b\xEF\xBF\xBD");
    EXPECT_TRUE(Utf8::isValid(Utf16::toUtf8(lone)));
}

TEST(Utf8, ValidityAndSanitising)
{
    EXPECT_TRUE(Utf8::isValid("zażółć \xEF\xBF\xBD 😀"));
    // A 4-byte sequence cut after three bytes must not pass for a real U+FFFD.
    EXPECT_FALSE(Utf8::isValid("\xF0\x90\x80"
                               "A"));
    EXPECT_EQ(Utf8::sanitize("\xF0\x90\x80"
                             "A"),
              "\xEF\xBF\xBD"
              "A");
    // This would encode U+110000, one past the last code point.
    EXPECT_FALSE(Utf8::isValid("\xF4\x90\x80\x80"));
    // This is an overlong form of U+0000, which must be a single byte.
    EXPECT_FALSE(Utf8::isValid("\xE0\x80\x80"));
    EXPECT_EQ(Utf8::sanitize("ok"), "ok");
}
