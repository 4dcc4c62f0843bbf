/*
 * Checks the locale files of the build tree, first as raw CSV records and then as the texts that
 * Loc returns for them. A parameterised test holds three markets to the same record count, table
 * size and set of keys, and a second test compares a few us texts word for word. Both load the
 * file into the table behind Globals before the first lookup, and both skip when the file cannot
 * be opened.
 */
#include "app/Loc.h"
#include "app/view/locale/CsvReader.h"
#include "app/view/locale/Globals.h"
#include "app/view/locale/LocaleKeyConstants.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace kwibo {
namespace {

std::optional<std::string> shippedLocale(const std::string& market)
{
    const auto path = std::filesystem::path(KWIBO_BINARY_DIR) / "app" / "locales" / (market + ".csv");
    // Binary mode and the stream-buffer iterators below keep line ends and blanks as they are, so
    // the CSV reader gets the file's bytes unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ShippedLocalesTest : public ::testing::TestWithParam<std::string> {
protected:
    // The table the file goes into, the test's own.
    Globals locale_;
};

TEST_P(ShippedLocalesTest, EveryKeyReadsAsText)
{
    const auto text = shippedLocale(GetParam());
    if (!text) {
        GTEST_SKIP() << "locale files not in this build tree (build kwibo_locales)";
    }
    const auto records = CsvReader::read(*text);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front(), (CsvReader::Record{"SECTION LOGIN", ""}));
    // 52 keys, 9 section lines and 9 separator lines after the header.
    EXPECT_EQ(records.size(), 71u);

    Globals::InitLocalizationData(*text);
    // The 52 keys, 9 sections and the one empty key of the separators.
    EXPECT_EQ(Globals::LocData().size(), 62u);
    for (const auto key : LocaleKeyConstants::ALL_KEYS) {
        EXPECT_TRUE(Globals::LocData().contains(std::string(key))) << key;
        const std::string shown = Loc(key);
        EXPECT_FALSE(shown.empty()) << key;
        EXPECT_NE(shown, "[" + std::string(key) + "]");
    }
    // A section line sits in the table with an empty text, and Loc answers an empty text like a
    // missing key: with the key in brackets.
    EXPECT_EQ(Loc("SECTION LOGIN"), "[SECTION LOGIN]");
}

// Each market runs as its own test, so one absent file skips that market alone.
INSTANTIATE_TEST_SUITE_P(Markets, ShippedLocalesTest, ::testing::Values("us", "nl", "pl"));

TEST(ShippedEnglishTest, Texts)
{
    const auto text = shippedLocale("us");
    if (!text) {
        GTEST_SKIP() << "locale files not in this build tree (build kwibo_locales)";
    }
    Globals locale;
    Globals::InitLocalizationData(*text);
    EXPECT_EQ(Loc(LocaleKeyConstants::LOGIN), "Log in");
    EXPECT_EQ(Loc(LocaleKeyConstants::SEND_COUPON), "Send message to");
    EXPECT_EQ(Loc(LocaleKeyConstants::COUPON_SENT), "Your message has been sent to");
    EXPECT_EQ(Loc(LocaleKeyConstants::TIP_CATEGORIES_1),
              "This is the activity of the past 7 days\n\nOn Kwibo your child can play alone or against others.\n\n"
              "Next to insightful quizzes Kwibo offers explanatory movies and insightful games.");
    EXPECT_EQ(Loc(LocaleKeyConstants::TIP_METER_2), "Check your child\u2019s progress");
}

} // namespace
} // namespace kwibo
