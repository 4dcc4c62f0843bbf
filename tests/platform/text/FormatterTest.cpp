/*
 * Checks how numbers become text and how numbered placeholders in a pattern are filled. A finite
 * number is expected in the shortest decimal form that reads back as the same double, laid out as
 * JavaScript prints it. The pattern tests cover reordered and repeated placeholders, braces that
 * only resemble one, and inserted text that must come out untouched.
 */
#include "platform/text/Formatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kwibo::platform;

TEST(Formatter, NumbersTakeTheShortestDecimalForm)
{
    struct Case {
        double value;
        const char* text;
    };
    // Plain digits run from 0.000001 to just below 1e21, with an exponent outside that range: 1e20
    // is written in full, 1e21 is not. Negative zero loses its sign. 0.1 + 0.2 needs 17 digits,
    // because 0.3 would read back as a different double.
    const Case cases[] = {
        {1.5, "1.5"},
        {2, "2"},
        {0.1, "0.1"},
        {-0.0, "0"},
        {-2.25, "-2.25"},
        {0.1 + 0.2, "0.30000000000000004"},
        {100.0 / 97 * 97, "99.99999999999999"},
        {123456789012, "123456789012"},
        {1e20, "100000000000000000000"},
        {1e21, "1e+21"},
        {1.5e22, "1.5e+22"},
        {0.000001, "0.000001"},
        {1.5e-7, "1.5e-7"},
        {1e-7, "1e-7"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Formatter::number(c.value), c.text) << "value " << c.value;
    }
}

TEST(Formatter, FillsPlaceholdersInOrderWithTextAndNumbers)
{
    EXPECT_EQ(Formatter::format("assets/general/theme/{0}x", 1.5), "assets/general/theme/1.5x");
    EXPECT_EQ(Formatter::format("assets/meter/{0}x", 2.0), "assets/meter/2x");
    EXPECT_EQ(Formatter::format("ordavel/children/{0}/gamecategory/{1}/details", 1234567, 3),
              "ordavel/children/1234567/gamecategory/3/details");
    EXPECT_EQ(Formatter::format("{0} and {1}", std::string("zażółć"), "jaźń"), "zażółć and jaźń");
    EXPECT_EQ(Formatter::format("{1}{0}", "a", "b"), "ba");
    // The smallest int is written as a subtraction because 2147483648 does not fit an int before
    // the minus is applied.
    EXPECT_EQ(Formatter::format("{0}-{0}", -2147483647 - 1), "-2147483648--2147483648");
    EXPECT_EQ(Formatter::format("{0} {1}", true, 4294967295u), "true 4294967295");
}

// Doubled braces are no escape: in {{0}} the outer pair stays and the inner placeholder is filled,
// giving {A}. An index with a leading zero is left alone.
TEST(Formatter, PlaceholdersWithoutArgumentsAndLookalikesStay)
{
    struct Case {
        const char* pattern;
        const char* text;
    };
    // Two arguments: "A" and "B".
    const Case cases[] = {
        {"{2}", "{2}"}, {"{01}", "{01}"}, {"{x}{0}", "{x}A"}, {"{", "{"},
        {"{1", "{1"},   {"}{0}{", "}A{"}, {"{{0}}", "{A}"},   {"{99999999999999999999}", "{99999999999999999999}"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Formatter::format(c.pattern, "A", "B"), c.text) << c.pattern;
    }
    EXPECT_EQ(Formatter::format("{0}"), "{0}");
}

TEST(Formatter, InsertedTextIsNotScannedAgain)
{
    // A text argument that looks like a placeholder must not pull in another.
    EXPECT_EQ(Formatter::format("{0} {1}", "{1}", "x"), "{1} x");
    EXPECT_EQ(Formatter::format("{0}", "$&$1"), "$&$1");
}
