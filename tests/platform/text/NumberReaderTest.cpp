/*
 * Pins down which texts NumberReader accepts as a number and what the rest turn into. parse()
 * reports failure as an empty optional, toNumber() turns it into 0, and toInt32() also cuts the
 * fraction and wraps the result into 32 bits.
 */
#include "platform/text/NumberReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace kwibo::platform;

TEST(NumberReader, ReadsExactlyOneDecimalNumber)
{
    struct Case {
        std::string text;
        double value;
    };
    // Blanks around the number are ignored, and either side of the point may be missing, though
    // not both. The 30-digit number has more digits than a double holds and reads as the nearest
    // one.
    const Case cases[] = {
        {"42", 42},    {"  600\r\n", 600}, {"\t\v\f-3.25 ", -3.25},
        {"+7", 7},     {".5", 0.5},        {"5.", 5},
        {"1e3", 1000}, {"1.5E-2", 0.015},  {"2e+2", 200},
        {"007", 7},    {"0.1", 0.1},       {"123456789012345678901234567890", 1.2345678901234568e29},
    };
    for (const auto& c : cases) {
        const auto parsed = NumberReader::parse(c.text);
        ASSERT_TRUE(parsed.has_value()) << "'" << c.text << "'";
        // The comparison is exact on purpose: parsing must give the same double as the compiler
        // does for the literal.
        EXPECT_EQ(*parsed, c.value) << "'" << c.text << "'";
        EXPECT_EQ(NumberReader::toNumber(c.text), c.value);
    }
}

TEST(NumberReader, AnythingElseIsZero)
{
    // Blanks inside the number, digits of other scripts and a no-break space are all refused, and
    // so is a valid start such as 12 in "12abc".
    const std::string bad[] = {"",
                               " ",
                               "abc",
                               "12abc",
                               "0x1A",
                               "Infinity",
                               "-Infinity",
                               "inf",
                               "NaN",
                               "nan",
                               "1 2",
                               "1,5",
                               ".",
                               "+",
                               "-",
                               "e5",
                               "1e",
                               "1e+",
                               "--1",
                               "+-1",
                               "1.2.3",
                               "٣",
                               "\xC2\xA0" // NOLINT(bugprone-suspicious-missing-comma): one literal reads 5 as hex
                               "5",
                               "3600.jpeg",
                               "1_000",
                               "+.e1"};
    for (const auto& text : bad) {
        // Only parse() can tell a bad text from a real "0"; the other two give 0 for both.
        EXPECT_FALSE(NumberReader::parse(text).has_value()) << "'" << text << "'";
        EXPECT_EQ(NumberReader::toNumber(text), 0.0) << "'" << text << "'";
        EXPECT_EQ(NumberReader::toInt32(text), 0) << "'" << text << "'";
    }
    // The explicit length keeps the zero byte in the string. Without it the text would be a plain
    // "5", which is valid.
    EXPECT_FALSE(NumberReader::parse(std::string("5\0", 2)).has_value());
}

TEST(NumberReader, OutOfRangeReadsAsInfinityOrZero)
{
    EXPECT_EQ(NumberReader::toNumber("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(NumberReader::toNumber("-1e400"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(NumberReader::toNumber("1e-400"), 0.0);
    // -0.0 and 0.0 compare equal, so only the sign bit shows that the minus survived.
    EXPECT_TRUE(std::signbit(NumberReader::toNumber("-1e-400")));
    // This exponent does not fit even a 64-bit integer, and the result must still be infinity.
    EXPECT_EQ(NumberReader::toNumber("1e99999999999999999999"), std::numeric_limits<double>::infinity());
    // A zero stays zero whatever its exponent says.
    EXPECT_EQ(NumberReader::toNumber("0.0000e99999999999"), 0.0);
    // Smaller than the smallest normal double but still representable, so it must not become 0.
    EXPECT_GT(NumberReader::toNumber("1e-310"), 0.0);
    EXPECT_EQ(NumberReader::toInt32("1e400"), 0);
}

TEST(NumberReader, Int32CutsTowardZeroAndWraps)
{
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // Values wrap modulo 2^32: 2147483648 less 4294967296 is -2147483648. That number is written
    // as -2147483647 - 1 because 2147483648 alone does not fit an int. 1.8e308 is beyond the
    // largest double, so it reads as infinity and gives 0.
    const Case cases[] = {
        {"-1.9", -1},
        {"1.9", 1},
        {"-0.5", 0},
        {"2147483647", 2147483647},
        {"2147483648", -2147483647 - 1},
        {"-2147483649", 2147483647},
        {"4294967296", 0},
        {"4294967297", 1},
        {"-4294967297", -1},
        {"1e20", 1661992960},
        {"1.8e308", 0},
        {"3600", 3600},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberReader::toInt32(c.text), c.value) << c.text;
    }
}

TEST(NumberReader, Int32OfDoubleValues)
{
    EXPECT_EQ(NumberReader::toInt32(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(NumberReader::toInt32(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(NumberReader::toInt32(-std::numeric_limits<double>::infinity()), 0);
    // 2^53 + 2^31: exact in a double, wraps to INT32_MIN.
    EXPECT_EQ(NumberReader::toInt32(9007199254740992.0 + 2147483648.0), -2147483647 - 1);
    // The largest double is a multiple of 2^32: it wraps to 0.
    EXPECT_EQ(NumberReader::toInt32(std::numeric_limits<double>::max()), 0);
    EXPECT_EQ(NumberReader::toInt32(-0.0), 0);
    EXPECT_EQ(NumberReader::toInt32(12.99), 12);
}
