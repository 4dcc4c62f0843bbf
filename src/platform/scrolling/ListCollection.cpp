/*
 * Holds the records in a vector and dispatches a Change after each edit, so a listener that reads
 * the collection finds the new contents. Edits with a bad index either clamp it or return false
 * without dispatching.
 */
#include "platform/scrolling/ListCollection.h"

#include "platform/debug/DebugConsole.h"

#include <algorithm>
#include <string>

namespace kwibo::platform {

// The pointer refers into the vector, so a later insertion or removal can leave it dangling or on
// another record.
const ListItem* ListCollection::itemAt(int index) const
{
    if (index < 0 || index >= length()) {
        return nullptr;
    }
    return &items_[static_cast<std::size_t>(index)];
}

void ListCollection::addItem(ListItem item)
{
    addItemAt(std::move(item), length());
}

void ListCollection::addItemAt(ListItem item, int index)
{
    // An index equal to length() is valid and appends. With 3 items, 9 becomes 3 and -2 becomes 0.
    if (index < 0 || index > length()) {
        DebugConsole::line("ListCollection: index " + std::to_string(index) + " out of range 0.." +
                           std::to_string(length()) + "; clamped");
        index = std::clamp(index, 0, length());
    }
    items_.insert(items_.begin() + index, std::move(item));
    // Carries the clamped index, the place where the item really went.
    changed_.dispatch(Change{Change::Kind::Added, index});
}

bool ListCollection::setItemAt(ListItem item, int index)
{
    if (index < 0 || index >= length()) {
        DebugConsole::line("ListCollection: no item at index " + std::to_string(index));
        return false;
    }
    items_[static_cast<std::size_t>(index)] = std::move(item);
    changed_.dispatch(Change{Change::Kind::Replaced, index});
    return true;
}

bool ListCollection::removeItemAt(int index)
{
    if (index < 0 || index >= length()) {
        DebugConsole::line("ListCollection: no item at index " + std::to_string(index));
        return false;
    }
    items_.erase(items_.begin() + index);
    // The index is where the item was; the record that followed it, if any, is there now.
    changed_.dispatch(Change{Change::Kind::Removed, index});
    return true;
}

void ListCollection::removeAll()
{
    items_.clear();
    // Dispatched even when the collection was already empty.
    changed_.dispatch(Change{Change::Kind::Reset, -1});
}

int ListCollection::indexOf(const ListItem& item) const
{
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

} // namespace kwibo::platform
