#pragma once

#include "platform/scrolling/ListItem.h"
#include "platform/signals/Signal.h"

#include <vector>

namespace kwibo::platform {

// The records a List shows, in order. Every change is announced, so a list
// that shows the collection follows items added after it was built.
class ListCollection {
public:
    struct Change {
        enum class Kind { Added, Removed, Replaced, Reset };
        Kind kind;
        // The item's index (-1 for a reset).
        int index;
    };

    ListCollection() = default;
    explicit ListCollection(std::vector<ListItem> items) : items_(std::move(items)) {}
    ListCollection(const ListCollection&) = delete;
    ListCollection& operator=(const ListCollection&) = delete;

    int length() const { return static_cast<int>(items_.size()); }
    // Null when out of range.
    const ListItem* itemAt(int index) const;

    void addItem(ListItem item);
    // Out-of-range indexes are clamped with a debug line.
    void addItemAt(ListItem item, int index);
    // False (and a debug line) when out of range.
    [[nodiscard]] bool setItemAt(ListItem item, int index);
    [[nodiscard]] bool removeItemAt(int index);
    void removeAll();
    // The first index of an equal item, -1 when none.
    int indexOf(const ListItem& item) const;

    Signal<const Change&>& changed() { return changed_; }

private:
    std::vector<ListItem> items_;
    Signal<const Change&> changed_;
};

} // namespace kwibo::platform
