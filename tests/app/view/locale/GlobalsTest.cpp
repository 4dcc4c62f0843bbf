#include "app/view/locale/Globals.h"

#include "app/Loc.h"
#include "app/view/locale/LocaleKeyConstants.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kwibo {
namespace {

// A table of the test's own, as a context owns one: the static ways in
// reach it while it lives, and it goes with the test.
class GlobalsTest : public ::testing::Test {
protected:
    Globals locale_;
};

struct Lookup {
    std::string key;
    std::string text;
};

// The key is printed with a mismatch, and the remaining lookups still run.
void expectLookups(const std::vector<Lookup>& lookups)
{
    for (const auto& lookup : lookups) {
        EXPECT_EQ(Loc(lookup.key), lookup.text) << lookup.key;
    }
}

TEST_F(GlobalsTest, EmptyTableGivesTheKeyInBrackets)
{
    // Each text holds at most a header, so no entry remains after it. The lookups below run on the
    // table left by the last one.
    for (const std::string file : {"", "SECTION LOGIN;\r\n", "SECTION LOGIN;", "\r\n\r\n"}) {
        Globals::InitLocalizationData(file);
        EXPECT_TRUE(Globals::LocData().empty()) << file;
    }
    EXPECT_EQ(Loc(LocaleKeyConstants::LOGIN), "[LOGIN]");
    EXPECT_EQ(Loc(""), "[]");
}

TEST_F(GlobalsTest, ReadsAFileWithCrLfEnds)
{
    Globals::InitLocalizationData("SECTION LOGIN;\r\n"
                                  "LOGIN;Log in\r\n"
                                  ";\r\n"
                                  "SECTION TIPS;\r\n"
                                  "TIP_CATEGORIES_1;First.\\n\\nSecond.\\n\\nThird.\r\n"
                                  "SEND_COUPON;Send message to \r\n"
                                  "COUPON_SENT;Your message has been sent to  \r\n");
    expectLookups({
        {"LOGIN", "Log in"},
        {"TIP_CATEGORIES_1", "First.\n\nSecond.\n\nThird."},
        {"SEND_COUPON", "Send message to"},
        {"COUPON_SENT", "Your message has been sent to"},
        // Section and separator lines are keys with the empty text; the
        // header is not in the table.
        {"SECTION TIPS", ""},
        {"", ""},
        {"SECTION LOGIN", "[SECTION LOGIN]"},
        {"MISSING", "[MISSING]"},
    });
    // The six are LOGIN, SECTION TIPS, the three other texts and the empty key of the lone ; line.
    EXPECT_EQ(Globals::LocData().size(), 6u);
}

TEST_F(GlobalsTest, TextRules)
{
    // Only the two characters \n become a line feed, and a backslash before them is no escape.
    // ESCAPE thus turns \\n into one backslash and a line feed, while \t stays as two characters.
    // NO_TEXT has no second field and is left out of the table.
    Globals::InitLocalizationData("SECTION LOGIN;\r"
                                  "TRAILING;text ,\r"
                                  "UNQUOTED;before;after\r"
                                  "QUOTED;\"one ; two\"\r"
                                  "INNER;\"say \"\"hi\"\"\"\r"
                                  "OPEN_ONLY;\"open\r"
                                  "\"\r"
                                  "SPAN_CR;\"one\rtwo\"\r"
                                  "ESCAPE;a\\nb\\\\nc\\t\r"
                                  "POLISH;Oceń nas w AppStore!\r"
                                  "DUP;first\r"
                                  "DUP;second\r"
                                  "NO_TEXT\r");
    expectLookups({
        {"TRAILING", "text"},
        {"UNQUOTED", "before"},
        {"QUOTED", "one; two"},
        {"INNER", "say \"\"hi\"\""},
        // The CR inside the open quote joins the next line; the lone quote
        // there closes it and is the text's last character.
        {"OPEN_ONLY", "open"},
        {"SPAN_CR", "onetwo"},
        {"ESCAPE", "a\nb\\\nc\\t"},
        {"POLISH", "Oceń nas w AppStore!"},
        {"DUP", "second"},
        {"NO_TEXT", "[NO_TEXT]"},
    });
}

TEST_F(GlobalsTest, ClosingQuoteAloneIsStillRemoved)
{
    // Last in the file: its quote leaves the count odd, which would join any
    // line after it.
    Globals::InitLocalizationData("SECTION LOGIN;\rCLOSE_ONLY;close\"\r");
    expectLookups({{"CLOSE_ONLY", "close"}});
}

TEST_F(GlobalsTest, QuotedTextOverCrLfLinesKeepsTheLineBreak)
{
    Globals::InitLocalizationData("SECTION LOGIN;\r\nSPAN;\"one\r\ntwo\"\r\nNEXT;next\r\n");
    expectLookups({{"SPAN", "one\ntwo"}, {"NEXT", "next"}});
}

TEST_F(GlobalsTest, StrayQuoteSwallowsLinesUpToTheNextQuote)
{
    // The quote in it"s stays open until the one in se"e, so the records of B and C become part of
    // A's text and their keys are not found.
    Globals::InitLocalizationData("SECTION LOGIN;\r\nA;it\"s\r\nB;bee\r\nC;se\"e\r\nD;dee\r\n");
    expectLookups({{"A", "it\"s\nB;bee\nC;se\"e"}, {"B", "[B]"}, {"C", "[C]"}, {"D", "dee"}});
}

TEST_F(GlobalsTest, LfOnlyFileIsOneHeaderRecord)
{
    Globals::InitLocalizationData("SECTION LOGIN;\nLOGIN;Log in\nLOGOUT;Log out\n");
    // LF does not end a record, so the whole text is one record, and that one is taken as the
    // header.
    EXPECT_TRUE(Globals::LocData().empty());
    EXPECT_EQ(Loc("LOGIN"), "[LOGIN]");
}

TEST_F(GlobalsTest, BlankLinesBeforeTheHeaderDoNotTakeItsPlace)
{
    Globals::InitLocalizationData("\r\n  \r\nSECTION LOGIN;\r\nLOGIN;Log in\r\n\r\nLOGOUT;Log out\r\n");
    expectLookups({{"LOGIN", "Log in"}, {"LOGOUT", "Log out"}, {"SECTION LOGIN", "[SECTION LOGIN]"}});
}

TEST_F(GlobalsTest, EachFileReplacesTheWholeTable)
{
    Globals::InitLocalizationData("SECTION LOGIN;\r\nLOGIN;Inloggen\r\nONLY_NL;nl\r\n");
    Globals::InitLocalizationData("SECTION LOGIN;\r\nLOGIN;Log in\r\n");
    expectLookups({{"LOGIN", "Log in"}, {"ONLY_NL", "[ONLY_NL]"}});
}

// Texts come from the newest table alive; when one goes, in whatever order,
// the newest of those left answers, and with none left every text is its key.
TEST(GlobalsLifetimeTest, TheNewestTableAliveAnswers)
{
    EXPECT_EQ(Loc("LOGIN"), "[LOGIN]");
    Globals::InitLocalizationData("SECTION LOGIN;\r\nLOGIN;nowhere\r\n");
    EXPECT_EQ(Loc("LOGIN"), "[LOGIN]") << "no table to keep it";

    auto first = std::make_unique<Globals>();
    first->load("SECTION LOGIN;\r\nLOGIN;first\r\n");
    auto second = std::make_unique<Globals>();
    EXPECT_EQ(Loc("LOGIN"), "[LOGIN]") << "a new table starts empty";
    auto third = std::make_unique<Globals>();
    Globals::InitLocalizationData("SECTION LOGIN;\r\nLOGIN;third\r\n");
    EXPECT_EQ(third->table().at("LOGIN"), "third");
    EXPECT_TRUE(second->table().empty());

    second.reset();
    EXPECT_EQ(Loc("LOGIN"), "third");
    third.reset();
    EXPECT_EQ(Loc("LOGIN"), "first");
    EXPECT_EQ(&Globals::LocData(), &first->table());
    first.reset();
    EXPECT_EQ(Loc("LOGIN"), "[LOGIN]");
    EXPECT_TRUE(Globals::LocData().empty());
}

} // namespace
} // namespace kwibo
