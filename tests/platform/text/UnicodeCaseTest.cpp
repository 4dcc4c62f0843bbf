/*
 * Checks one-to-one case mapping of Latin, Greek and Cyrillic letters in UTF-8. The first table is
 * run in both directions, so a pair belongs there only if each side maps back to the other;
 * one-way mappings have their own test. Ill-formed bytes turn into U+FFFD while the text around
 * them is still mapped.
 */
#include "platform/text/UnicodeCase.h"

#include <gtest/gtest.h>

using namespace kwibo::platform;

TEST(UnicodeCase, UpperAndLowerAcrossTheMarketsScripts)
{
    struct Case {
        const char* lower;
        const char* upper;
    };
    const Case cases[] = {
        {"meter", "METER"},
        {"ąćęłńóśźż", "ĄĆĘŁŃÓŚŹŻ"},
        {"zażółć gęślą jaźń", "ZAŻÓŁĆ GĘŚLĄ JAŹŃ"},
        {"ĳsje", "ĲSJE"},
        {"àéîõüýþÿ", "ÀÉÎÕÜÝÞŸ"},
        {"ā ď ħ ŋ œ ŵ ž", "Ā Ď Ħ Ŋ Œ Ŵ Ž"},
        {"αβγδ ωάέήίόύώ", "ΑΒΓΔ ΩΆΈΉΊΌΎΏ"},
        {"привет ёж ђ џ", "ПРИВЕТ ЁЖ Ђ Џ"},
        {"ґ ӂ ӑ ԁ", "Ґ Ӂ Ӑ Ԁ"},
        {"123 ÷×!? 中文 😀", "123 ÷×!? 中文 😀"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnicodeCase::toUpper(c.lower), c.upper) << c.lower;
        EXPECT_EQ(UnicodeCase::toLower(c.upper), c.lower) << c.upper;
    }
}

TEST(UnicodeCase, OneWayMappings)
{
    // Several lower-case forms share one capital; simple mapping keeps ß.
    EXPECT_EQ(UnicodeCase::toUpper("ς σ µ ı ſ ß ŉ ĸ"), "Σ Σ Μ I S ß ŉ ĸ");
    // İ gives a plain i, without the combining dot that full case mapping would add.
    EXPECT_EQ(UnicodeCase::toLower("Σ İ Ÿ"), "σ i ÿ");
}

TEST(UnicodeCase, IllFormedInputBecomesReplacementCharacters)
{
    // A stray continuation byte, a cut sequence, an encoded surrogate, an overlong.
    EXPECT_EQ(UnicodeCase::toUpper("a\x80"
                                   "b"),
              "A\xEF\xBF\xBD"
              "B");
    EXPECT_EQ(UnicodeCase::toUpper("x\xC4"), "X\xEF\xBF\xBD");
    // A0 cannot follow ED in UTF-8, so each of the three bytes is rejected by itself and gets its
    // own replacement.
    EXPECT_EQ(UnicodeCase::toUpper("\xED\xA0\x80z"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDZ");
    EXPECT_EQ(UnicodeCase::toLower("\xC0\xAF"
                                   "A"),
              "\xEF\xBF\xBD\xEF\xBF\xBD"
              "a");
    EXPECT_EQ(UnicodeCase::toLower(std::string("A\0B", 3)), std::string("a\0b", 3));
}
