/*
 * Checks the decoding of %XX and %uXXXX escapes, each of which stands for one UTF-16 code unit.
 * Escaped values are not read as UTF-8 bytes, so %C3%A9 gives two characters, while the two %u
 * halves of a surrogate pair join into one. Malformed escapes stay as text, and the result must be
 * valid UTF-8 even for ill-formed input.
 */
#include "platform/text/PercentUnescape.h"
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

using namespace kwibo::platform;

TEST(PercentUnescape, DecodesByteAndUnitEscapes)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"kwibo://%7B%22child_id%22%3A12%7D", "kwibo://{\"child_id\":12}"},
        {"%u007B%u0022a%u0022:1%u007D", "{\"a\":1}"},
        {"%e9", "é"},
        {"%C3%A9", "Ã©"},
        {"%u0105%u0141", "ąŁ"},
        {"%uD83D%uDE00", "😀"},
        {"plain ą text", "plain ą text"},
        {"%20%2b", " +"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PercentUnescape::unescape(c.in), c.out) << c.in;
    }
    EXPECT_EQ(PercentUnescape::unescape("a%00b"), std::string("a\0b", 3));
}

TEST(PercentUnescape, MalformedEscapesStayAsTheyAre)
{
    const char* cases[] = {"%", "%4", "%G1", "100%", "%u12", "%u12G4", "%%41x", "%u"};
    // In %%41x the first percent sign starts no escape and stays; scanning resumes at the very
    // next character, so %41 still becomes A.
    const char* expected[] = {"%", "%4", "%G1", "100%", "%u12", "%u12G4", "%Ax", "%u"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(PercentUnescape::unescape(cases[i]), expected[i]) << cases[i];
    }
}

TEST(PercentUnescape, ResultIsAlwaysValidUtf8)
{
    // Unpaired or reversed surrogates, and ill-formed input bytes.
    EXPECT_EQ(PercentUnescape::unescape("%uD83D"), "\xEF\xBF\xBD");
    EXPECT_EQ(PercentUnescape::unescape("%uDE00%uD83D"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(PercentUnescape::unescape("%uD83Dx"), "\xEF\xBF\xBDx");
    EXPECT_EQ(PercentUnescape::unescape("\xFF%41"), "\xEF\xBF\xBD"
                                                    "A");
    EXPECT_TRUE(Utf8::isValid(PercentUnescape::unescape("%uDBFF%uDFFF%uD800")));
}
