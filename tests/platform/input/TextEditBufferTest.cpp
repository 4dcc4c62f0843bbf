/*
 * Tests TextEditBuffer by itself, with no stage or input events. A table of cases checks how
 * inserted text is cleaned in single-line and multiline mode; the plain tests check caret moves,
 * deletion and the boolean results that tell a change from a no-op.
 */
#include "platform/input/TextEditBuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace kwibo::platform {
namespace {

struct CleanCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    bool multiline;
    std::string input;
    std::string expected;
};

class TextEditBufferCleanTest : public ::testing::TestWithParam<CleanCase> {};

TEST_P(TextEditBufferCleanTest, InsertedTextIsCleaned)
{
    const CleanCase& c = GetParam();
    TextEditBuffer b;
    b.setMultiline(c.multiline);
    b.insert(c.input);
    EXPECT_EQ(b.text(), c.expected);
    EXPECT_EQ(b.caret(), b.characterCount());
}

// The first literal is split because the hex escape would otherwise take in the following c. In
// the last case 0xC3 opens a two-byte sequence that "(" cannot continue, so that byte alone
// becomes U+FFFD.
INSTANTIATE_TEST_SUITE_P(Cases, TextEditBufferCleanTest,
                         ::testing::Values(CleanCase{"controls_dropped", false,
                                                     "a\tb\x07\x7F"
                                                     "c",
                                                     "abc"},
                                           CleanCase{"line_ends_removed", false, "a\r\nb\rc\n", "abc"},
                                           CleanCase{"line_ends_kept", true, "a\r\nb\rc", "a\nb\nc"},
                                           CleanCase{"ill_formed_replaced", false, "a\xC3(", "a\xEF\xBF\xBD("}),
                         [](const ::testing::TestParamInfo<CleanCase>& p) { return std::string(p.param.name); });

TEST(TextEditBufferTest, EditsAtTheCaretAndCountsUtf16Units)
{
    TextEditBuffer b;
    b.setText("a\xF0\x9F\x98\x80"
              "b"); // a, emoji, b
    EXPECT_EQ(b.characterCount(), 3u);
    // The emoji is one character but two units: 1 + 2 + 1 = 4.
    EXPECT_EQ(b.utf16Length(), 4u);
    b.moveLeft();
    EXPECT_TRUE(b.backspace()); // the emoji goes whole
    EXPECT_EQ(b.text(), "ab");
    b.moveHome();
    EXPECT_FALSE(b.backspace());
    EXPECT_TRUE(b.deleteForward());
    EXPECT_EQ(b.text(), "b");
    b.moveEnd();
    EXPECT_FALSE(b.deleteForward());
    // A caret past the end is clamped to the length, here 1.
    b.setCaret(99);
    EXPECT_EQ(b.caret(), 1u);
}

TEST(TextEditBufferTest, TurningMultilineOffRemovesLineBreaks)
{
    TextEditBuffer b;
    b.setMultiline(true);
    b.setText("one\ntwo");
    EXPECT_TRUE(b.setMultiline(false));
    EXPECT_EQ(b.text(), "onetwo");
    EXPECT_FALSE(b.setMultiline(false));
}

} // namespace
} // namespace kwibo::platform
