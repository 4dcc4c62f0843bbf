/*
 * Looks fields up by key and converts them on reading, while the stored value keeps its own kind.
 * A missing field or an unsuitable kind yields an empty text or the fallback.
 */
#include "platform/scrolling/ListItem.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace kwibo::platform {

const ListItem::Value* ListItem::get(const std::string& key) const
{
    auto it = fields_.find(key);
    return it == fields_.end() ? nullptr : &it->second;
}

std::string ListItem::text(const std::string& key) const
{
    const Value* v = get(key);
    if (v == nullptr) {
        return {};
    }
    if (const auto* s = std::get_if<std::string>(v)) {
        return *s;
    }
    if (const auto* i = std::get_if<int>(v)) {
        return std::to_string(*i);
    }
    if (const auto* b = std::get_if<bool>(v)) {
        return *b ? "true" : "false";
    }
    if (const auto* d = std::get_if<double>(v)) {
        std::ostringstream out;
        // Default stream formatting keeps up to six significant digits and drops trailing zeros,
        // so 2.0 reads "2".
        out << *d;
        return out.str();
    }
    return {};
}

int ListItem::integer(const std::string& key, int fallback) const
{
    const Value* v = get(key);
    if (v == nullptr) {
        return fallback;
    }
    if (const auto* i = std::get_if<int>(v)) {
        return *i;
    }
    if (const auto* d = std::get_if<double>(v)) {
        // The range is checked before the cast, because converting a double that does not fit an
        // int is undefined. 3.0 gives 3, while 3.5 gives the fallback, as do booleans and strings
        // such as "7".
        if (std::isfinite(*d) && std::floor(*d) == *d && *d >= std::numeric_limits<int>::min() &&
            *d <= std::numeric_limits<int>::max()) {
            return static_cast<int>(*d);
        }
    }
    return fallback;
}

} // namespace kwibo::platform
