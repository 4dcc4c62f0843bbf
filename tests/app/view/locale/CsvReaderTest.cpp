/*
 * Runs one table of texts through CsvReader::read and compares the complete list of records, so a
 * missing, extra or merged record fails just as a wrong field does. A mismatch does not stop the
 * rows after it, and the row's name is printed with it.
 */
#include "app/view/locale/CsvReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kwibo {
namespace {

using Records = std::vector<CsvReader::Record>;

TEST(CsvReaderTest, SplitsRecordsAndFields)
{
    struct Row {
        const char* name;
        std::string text;
        Records expected;
    };
    // Expected fields still carry their quotes, because the reader uses them only to tell whether
    // a CR or a ; splits. In the stray quote row the count is odd at the CR after it"s, so the
    // text runs on through B;b and ends after c", where the count is even again.
    const std::vector<Row> rows = {
        {"CR LF", "H;\r\nA;one\r\nB;two\r\n", {{"H", ""}, {"A", "one"}, {"B", "two"}}},
        {"CR alone", "H;\rA;one\rB;two", {{"H", ""}, {"A", "one"}, {"B", "two"}}},
        {"LF alone is one record", "H;\nA;one\nB;two\n", {{"H", "A", "one\nB", "two"}}},
        {"blank records dropped", "\r\n \t,\r\nH;\r\n\r\n\r\nA;one\r\n", {{"H", ""}, {"A", "one"}}},
        {"fields trimmed of blanks, tabs, commas", "H;\r\n\t A ;  one , ,\r\n", {{"H", ""}, {"A", "one"}}},
        {"every ; splits outside quotes", "A;one;two;", {{"A", "one", "two", ""}}},
        {"quoted ; kept, blank before it dropped", "A;\"one ; two\"", {{"A", "\"one; two\""}}},
        {"quoted CR LF keeps the LF", "A;\"one\r\ntwo\"\r\nB;b", {{"A", "\"one\ntwo\""}, {"B", "b"}}},
        {"quoted CR alone keeps nothing", "A;\"one\rtwo\"\rB;b", {{"A", "\"onetwo\""}, {"B", "b"}}},
        {"stray quote joins lines up to the next quote",
         "A;it\"s\r\nB;b\r\nC;c\"\r\nD;d",
         {{"A", "it\"s\nB;b\nC;c\""}, {"D", "d"}}},
        {"doubled quotes counted, not parsed", "A;\"say \"\"hi\"\"\";x", {{"A", "\"say \"\"hi\"\"\"", "x"}}},
        {"empty text", "", {}},
        {"only separators", "\r\n\r\n", {}},
        {"a lone ;", ";", {{"", ""}}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(CsvReader::read(row.text), row.expected) << row.name;
    }
}

} // namespace
} // namespace kwibo
