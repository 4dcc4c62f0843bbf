#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace kwibo {

// The locale table: key to text, from the current market's locale file.
class Globals {
public:
    using Table = std::unordered_map<std::string, std::string>;

    // Empty until the first file has been read.
    static const Table& LocData() { return _locData; }

    // Replaces the table with one built from this file's text alone: the
    // header record is dropped, outer quotes are removed from a text and
    // "\n" becomes a line break; a later key replaces an earlier one.
    static void InitLocalizationData(std::string_view csvData);

private:
    static inline Table _locData;
};

} // namespace kwibo
