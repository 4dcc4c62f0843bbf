/*
 * Checks replacement, trimming and a prefix test that ignores case, with white space and letter
 * case judged by ASCII rules even when the text holds other characters.
 */
#include "platform/text/TextUtils.h"

#include <gtest/gtest.h>

using namespace kwibo::platform;

TEST(TextUtils, ReplaceAll)
{
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* out;
    };
    // Matches are taken from the left without overlap, so replacing aa in aaa gives ba. Inserted
    // text is not searched again, or b to bb would never end. An empty search text changes
    // nothing.
    const Case cases[] = {
        {"Are you satisfied with the Ordavel App? Rate us in the App Store!", "App", "Play",
         "Are you satisfied with the Ordavel Play? Rate us in the Play Store!"},
        {"Oceń nas w AppStore!", "App", "Play", "Oceń nas w PlayStore!"},
        {"an app, an APP", "App", "Play", "an app, an APP"},
        {"aaa", "aa", "b", "ba"},
        {"abc", "b", "bb", "abbc"},
        {"abc", "", "x", "abc"},
        {"", "a", "b", ""},
        {"xyx", "x", "", "y"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextUtils::replaceAll(c.text, c.from, c.to), c.out) << c.text;
    }
}

TEST(TextUtils, TrimRemovesAsciiSpaceOnly)
{
    EXPECT_EQ(TextUtils::trim(" \t\r\n\v\fa b\r\n"), "a b");
    EXPECT_EQ(TextUtils::trim("   "), "");
    // C2 A0 is a no-break space, which is outside ASCII and therefore stays.
    EXPECT_EQ(TextUtils::trim("\xC2\xA0x"), "\xC2\xA0x");
}

// À does not match à. A text equal to the prefix matches, a shorter one does not.
TEST(TextUtils, StartsWithNoCaseFoldsOnlyAsciiLettersOfTheText)
{
    const struct {
        const char* text;
        const char* prefix;
        bool expected;
    } cases[] = {
        {"HTTPS://host/", "https://", true},
        {"https://", "https://", true},
        {"http://x", "https://", false},
        {"", "http", false},
        {"ÀBC", "àbc", false},
        {"Http:", "http:", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextUtils::startsWithNoCase(c.text, c.prefix), c.expected) << c.text;
    }
}
