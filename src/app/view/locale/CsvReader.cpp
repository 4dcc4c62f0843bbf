#include "app/view/locale/CsvReader.h"

#include <algorithm>
#include <cstddef>

namespace kwibo {

namespace {

constexpr char kRecordSeparator = '\r';
constexpr char kFieldSeparator = ';';
constexpr char kQuote = '"';

bool isTrimmed(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n';
}

std::size_t countQuotes(std::string_view text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), kQuote));
}

// The pieces between separators; n separators give n + 1 pieces.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

CsvReader::Record fields(std::string_view record)
{
    CsvReader::Record result;
    std::size_t quotes = 0;
    for (const std::string_view piece : split(record, kFieldSeparator)) {
        // Inside an open quote the ";" belonged to the text: keep it and the
        // piece as it stands.
        if (quotes % 2 == 1 && !result.empty()) {
            result.back() += kFieldSeparator;
            result.back() += piece;
        } else {
            result.emplace_back(CsvReader::trim(piece));
        }
        quotes += countQuotes(piece);
    }
    return result;
}

} // namespace

std::string_view CsvReader::trim(std::string_view text)
{
    while (!text.empty() && isTrimmed(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isTrimmed(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::vector<CsvReader::Record> CsvReader::read(std::string_view text)
{
    // Rejoin the CR pieces: while the quotes seen so far in the whole text are
    // odd, a CR is inside a quoted span and the piece continues the record
    // (without the CR).
    std::vector<std::string> records;
    std::size_t quotes = 0;
    for (const std::string_view piece : split(text, kRecordSeparator)) {
        if (quotes % 2 == 1 && !records.empty()) {
            records.back() += piece;
        } else {
            records.emplace_back(piece);
        }
        quotes += countQuotes(piece);
    }

    std::vector<Record> result;
    for (const std::string& record : records) {
        if (!trim(record).empty()) {
            result.push_back(fields(record));
        }
    }
    return result;
}

} // namespace kwibo
