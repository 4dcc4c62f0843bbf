#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace kwibo {

// The locale table: key to text, from the current market's locale file.
//
// Each app context owns one, so a fresh context starts with an empty table,
// as the app's first run does. Views ask for their texts where no context is
// at hand, so the static ways in (and Loc through them) reach the newest
// table alive; once it is gone, the one made before it answers again.
class Globals {
public:
    using Table = std::unordered_map<std::string, std::string>;

    Globals();
    ~Globals();
    Globals(const Globals&) = delete;
    Globals& operator=(const Globals&) = delete;

    // This table: empty until the first file has been read into it.
    const Table& table() const { return _table; }
    // Replaces this table with one built from this file's text alone: the
    // header record is dropped, outer quotes are removed from a text and
    // "\n" becomes a line break; a later key replaces an earlier one.
    void load(std::string_view csvData);

    // The newest table alive; an empty one while none is.
    static const Table& LocData();
    // Loads the newest table alive; with none alive the text is dropped
    // with a debug line.
    static void InitLocalizationData(std::string_view csvData);

private:
    Table _table;
    // The table that was newest when this one was made.
    Globals* _older = nullptr;
    static inline Globals* _newest = nullptr;
};

} // namespace kwibo
