// Checks on the locale files as shipped in the application tree: the byte
// format the reader needs, the record layout, the keys and the texts.
#include "AppTree.h"
#include "LocaleKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kwibo::test {
namespace {

constexpr std::string_view kMarkets[] = {"us", "nl", "pl"};

// The reader's trim set: blanks, tabs, commas, CR and LF.
std::string_view trimmed(std::string_view s)
{
    constexpr std::string_view trim = " \t,\r\n";
    const auto first = s.find_first_not_of(trim);
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(trim) - first + 1);
}

// Returns the offset of the first byte that breaks UTF-8 (overlongs,
// surrogates and code points past U+10FFFF included), or npos.
std::size_t invalidUtf8At(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t length = 0;
        char32_t point = 0;
        char32_t minimum = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2, point = c & 0x1F, minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, point = c & 0x0F, minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, point = c & 0x07, minimum = 0x10000;
        } else {
            return i;
        }
        if (i + length > s.size()) {
            return i;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) {
                return i;
            }
            point = point << 6 | (next & 0x3F);
        }
        if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return i;
        }
        i += length;
    }
    return std::string_view::npos;
}

// One shipped locale file, read the way the app's reader splits it. The
// files hold no double quotes (checked below), so the reader's quote
// handling never joins pieces: records are the CR-separated pieces that are
// not empty once trimmed, fields the ";"-separated parts of a record.
struct LocaleFile {
    std::string bytes;

    static LocaleFile load(std::string_view market)
    {
        const auto path = appTree() / "locales" / (std::string(market) + ".csv");
        auto bytes = readBytes(path);
        if (!bytes) {
            ADD_FAILURE() << "cannot read " << path;
            return {};
        }
        return {std::move(*bytes)};
    }

    // Trimmed records, the header included.
    std::vector<std::string_view> records() const
    {
        std::vector<std::string_view> out;
        std::string_view rest = bytes;
        while (!rest.empty()) {
            const auto cr = rest.find('\r');
            const auto piece = trimmed(rest.substr(0, cr));
            if (!piece.empty()) {
                out.push_back(piece);
            }
            rest = cr == std::string_view::npos ? std::string_view{} : rest.substr(cr + 1);
        }
        return out;
    }

    // Key records after the header, as key and raw (untrimmed) text: the
    // text as written runs from the ";" to the line end.
    std::vector<std::pair<std::string_view, std::string_view>> entries() const
    {
        std::vector<std::pair<std::string_view, std::string_view>> out;
        std::string_view rest = bytes;
        while (!rest.empty()) {
            const auto end = rest.find("\r\n");
            const auto line = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 2);
            const auto semicolon = line.find(';');
            const auto key = trimmed(line.substr(0, semicolon));
            if (semicolon == std::string_view::npos || key.empty() || key.starts_with("SECTION ")) {
                continue;
            }
            out.emplace_back(key, line.substr(semicolon + 1));
        }
        return out;
    }

    std::map<std::string_view, std::string_view> texts() const
    {
        std::map<std::string_view, std::string_view> out;
        for (const auto& [key, text] : entries()) {
            out[key] = text;
        }
        return out;
    }
};

// One market's file per test; checks through the app's own reader belong here
// too, fed with file.bytes.
class LocaleFileTest : public ::testing::TestWithParam<std::string_view> {
protected:
    void SetUp() override { file = LocaleFile::load(GetParam()); }
    LocaleFile file;
};

TEST_P(LocaleFileTest, IsUtf8WithoutByteOrderMark)
{
    ASSERT_FALSE(file.bytes.empty());
    EXPECT_EQ(invalidUtf8At(file.bytes), std::string_view::npos);
    EXPECT_FALSE(file.bytes.starts_with("\xEF\xBB\xBF"));
}

TEST_P(LocaleFileTest, EndsEveryLineWithCrLf)
{
    ASSERT_FALSE(file.bytes.empty());
    const std::string_view bytes = file.bytes;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
        }
        if (bytes[i] == '\r') {
            ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at byte " << i;
        }
    }
    EXPECT_TRUE(bytes.ends_with("\r\n"));
}

TEST_P(LocaleFileTest, HoldsNoQuoteCharacters)
{
    // One stray double quote would join every following line into one record.
    EXPECT_EQ(file.bytes.find('"'), std::string::npos);
}

TEST_P(LocaleFileTest, HasTheHeaderAndSeventyRecords)
{
    const auto records = file.records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front(), "SECTION LOGIN;");
    EXPECT_EQ(records.size() - 1, 70u);
}

TEST_P(LocaleFileTest, ListsSectionsAndKeysInOrder)
{
    std::vector<std::string> expected = {"SECTION LOGIN;"};
    std::string_view section = kLocaleSections.front();
    for (const auto& entry : kLocaleKeys) {
        if (entry.section != section) {
            section = entry.section;
            expected.emplace_back(";");
            expected.push_back(std::string(section) + ";");
        }
        expected.push_back(std::string(entry.key));
    }
    std::vector<std::string> actual;
    for (const auto record : file.records()) {
        const bool structural = record == ";" || record.starts_with("SECTION ");
        actual.emplace_back(structural ? record : record.substr(0, record.find(';')));
    }
    EXPECT_EQ(actual, expected);
}

TEST_P(LocaleFileTest, GivesEveryKeyOneShowableText)
{
    const auto entries = file.entries();
    ASSERT_EQ(entries.size(), kLocaleKeys.size());
    for (const auto& [key, raw] : entries) {
        SCOPED_TRACE(std::string(key));
        const auto text = trimmed(raw);
        EXPECT_FALSE(text.empty());
        EXPECT_FALSE(text.starts_with('[') && text.ends_with(']'));
        // A second ";" would cut the text short.
        EXPECT_EQ(raw.find(';'), std::string_view::npos);
        // The reader trims commas and tabs at the ends, which would change
        // the text silently.
        EXPECT_EQ(raw.find('\t'), std::string_view::npos);
        const auto blanksDropped = raw.substr(0, raw.find_last_not_of(' ') + 1);
        EXPECT_FALSE(raw.starts_with(',') || raw.starts_with(' ') || blanksDropped.ends_with(','));
        // The one escape is the line break.
        for (auto at = text.find('\\'); at != std::string_view::npos; at = text.find('\\', at + 2)) {
            EXPECT_TRUE(at + 1 < text.size() && text[at + 1] == 'n') << "stray backslash at " << at;
        }
        EXPECT_FALSE(text.starts_with("\\n") || text.ends_with("\\n"));
    }
}

TEST_P(LocaleFileTest, StopsWhereTheChildsNameFollows)
{
    // The app appends a blank and the child's first name to these.
    const auto texts = file.texts();
    for (const auto key : {"SEND_COUPON", "COUPON_SENT"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(texts.contains(key));
        const auto text = trimmed(texts.at(key));
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(std::string_view(".!?").find(text.back()), std::string_view::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Markets, LocaleFileTest, ::testing::ValuesIn(kMarkets),
                         [](const auto& param) { return std::string(param.param); });

TEST(LocaleFiles, ShareTheSameKeys)
{
    std::vector<std::vector<std::string_view>> keys;
    std::vector<LocaleFile> files;
    for (const auto market : kMarkets) {
        files.push_back(LocaleFile::load(market));
    }
    for (const auto& file : files) {
        std::vector<std::string_view> list;
        for (const auto& entry : file.entries()) {
            list.push_back(entry.first);
        }
        keys.push_back(list);
    }
    EXPECT_EQ(keys[0], keys[1]);
    EXPECT_EQ(keys[0], keys[2]);
}

TEST(LocaleFiles, EnglishTextsStandAsWritten)
{
    const auto file = LocaleFile::load("us");
    const auto entries = file.entries();
    ASSERT_EQ(entries.size(), kLocaleKeys.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].first, kLocaleKeys[i].key);
        EXPECT_EQ(entries[i].second, kLocaleKeys[i].english) << kLocaleKeys[i].key;
    }
}

TEST(LocaleFiles, RatingMessagesStandAsGiven)
{
    struct Case {
        std::string_view market;
        std::string_view text;
    };
    const Case cases[] = {
        {"us", "Are you satisfied with the Ordavel App? Rate us in the App Store!"},
        {"nl", "Bent u tevreden met de Ordavel app? Geef ons een waardering in de App store!"},
        {"pl", "Czy podoba Ci si\u0119 nasza aplikacja? Oce\u0144 nas w AppStore!"},
    };
    for (const auto& c : cases) {
        const auto file = LocaleFile::load(c.market);
        const auto texts = file.texts();
        ASSERT_TRUE(texts.contains("RATING_MESSAGE")) << c.market;
        EXPECT_EQ(texts.at("RATING_MESSAGE"), c.text) << c.market;
    }
}

} // namespace
} // namespace kwibo::test
