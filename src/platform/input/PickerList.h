#pragma once

#include "platform/controls/Callout.h"
#include "platform/controls/Control.h"
#include "platform/controls/KitButton.h"
#include "platform/scrolling/List.h"
#include "platform/scrolling/ListCollection.h"
#include "platform/scrolling/ListItem.h"
#include "platform/signals/Connection.h"

#include <memory>
#include <string>
#include <vector>

namespace kwibo::platform {

class Event;
class Quad;

// The kit's picker list: a button showing the selected item's label and,
// when tapped, a pop-up list of every item over the whole stage (a dimmed
// backdrop, the list inside the callout's stage padding, scrolling when it
// does not fit). A tap on an item selects it and closes the list; a tap on
// the backdrop closes it without a change.
//
// Items are ListItem records; the label field ("text") gives both the
// button's and the rows' labels. The selected index starts at 0, or -1
// while there are no items; "change" (not bubbling) follows every change of
// it, by tap or by code. When the collection changes, a selection past its
// end moves to the last item, and the first item added to an empty one is
// selected.
//
// The button and the pop-up list carry the style names below from their
// creation, so a theme can style them by those names (the list's rows
// through its item renderer factory; PickerListItemRenderer by default).
// The owner sets the width; the height is the button's.
class PickerList : public Control {
public:
    static constexpr const char* kDefaultChildStyleNameButton = "kwibo-picker-list-button";
    static constexpr const char* kDefaultChildStyleNameList = "kwibo-picker-list-list";
    // How dark the backdrop behind the open list is.
    static constexpr float kBackdropAlpha = 0.4f;

    PickerList();
    ~PickerList() override;

    // Shared: later changes to the collection are followed. Null is an
    // empty list. Selects item 0 (or -1 when empty); "change" when that differs.
    void setDataProvider(std::shared_ptr<ListCollection> collection);
    const std::shared_ptr<ListCollection>& dataProvider() const { return dataProvider_; }
    // A new collection of these items.
    void setItems(std::vector<ListItem> items);
    int numItems() const { return dataProvider_->length(); }

    const std::string& labelField() const { return labelField_; }
    // Relabels the button and the rows on show; keeps the selection. Rows
    // made by the default factory take the field when made, so set it before
    // the list first opens.
    void setLabelField(std::string field);
    std::string itemLabel(int index) const;

    int selectedIndex() const { return selectedIndex_; }
    // -1 for no choice; out of range is refused with a debug line.
    void setSelectedIndex(int index);
    const ListItem* selectedItem() const;

    // Both exist from construction; the list is on the stage only while open.
    KitButton& button() { return *button_; }
    List& list() { return *list_; }
    // The pop-up's stage padding; a change applies the next time it opens.
    Callout& callout() { return callout_; }

    bool isOpen() const { return open_; }
    void openList();
    void closeList();

    void dispose() override;

protected:
    void draw() override;

private:
    void onButtonTriggered(Event& event);
    void onRowTriggered(Event& event);
    void onBackdropTouch(Event& event);
    void onRemovedFromStage(Event& event);
    void onCollectionChanged();
    void layoutOverlay();

    std::shared_ptr<ListCollection> dataProvider_;
    ScopedConnection collectionConnection_;
    std::string labelField_ = "text";
    int selectedIndex_ = -1;
    KitButton* button_ = nullptr;
    // The overlay (backdrop and list) while closed; the stage holds it while open.
    std::unique_ptr<DisplayObjectContainer> overlayHeld_;
    DisplayObjectContainer* overlay_ = nullptr;
    Quad* backdrop_ = nullptr;
    List* list_ = nullptr;
    Callout callout_;
    bool open_ = false;
};

} // namespace kwibo::platform
