#pragma once

#include <map>
#include <string>
#include <variant>

namespace kwibo::platform {

// One record of a list: named fields of a few plain kinds, like the app's
// row records ({"index": 0, "title": "Maths", ...}) or a picker's {"text"}.
class ListItem {
public:
    using Value = std::variant<std::monostate, bool, int, double, std::string>;

    ListItem() = default;
    // ListItem{{"text", "Nederland"}, {"index", 2}}
    ListItem(std::initializer_list<std::pair<const std::string, Value>> fields) : fields_(fields) {}

    void set(const std::string& key, Value value) { fields_[key] = std::move(value); }
    bool has(const std::string& key) const { return fields_.count(key) != 0; }
    // Null when there is no such field.
    const Value* get(const std::string& key) const;
    // The field as text (numbers in decimal, booleans "true"/"false"); empty
    // when missing.
    std::string text(const std::string& key) const;
    // The field as a whole number when it is one (or a whole double), else
    // `fallback`.
    int integer(const std::string& key, int fallback = 0) const;

    const std::map<std::string, Value>& fields() const { return fields_; }
    friend bool operator==(const ListItem&, const ListItem&) = default;

private:
    std::map<std::string, Value> fields_;
};

} // namespace kwibo::platform
