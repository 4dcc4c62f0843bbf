#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kwibo {

// The locale files' record and field rules: records end at CR, fields at
// ";", and a double quote opens a span (counted, not parsed) in which CR and
// ";" do not separate. LF is not a separator, so a file with LF line ends
// alone is one record.
class CsvReader {
public:
    using Record = std::vector<std::string>;

    // Every record that is not blank, in order; the header is the first.
    static std::vector<Record> read(std::string_view text);

    // Blanks, tabs, commas, CR and LF removed at both ends.
    static std::string_view trim(std::string_view text);
};

} // namespace kwibo
