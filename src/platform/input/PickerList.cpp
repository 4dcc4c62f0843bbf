/*
 * Shows the current choice on a button and, while open, puts a dimming backdrop and a list of rows
 * on the stage. overlayHeld_ owns that overlay while closed and the stage owns it while open;
 * overlay_ points to it in both states. A button tap opens it, and a row tap, a backdrop tap or
 * leaving the stage closes it. Choices pass through setSelectedIndex, which updates the list and
 * dispatches Change, while the button's label is filled in later by draw.
 */
#include "platform/input/PickerList.h"

#include "platform/controls/Callout.h"
#include "platform/controls/KitValues.h"
#include "platform/display/EventType.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/input/PickerListItemRenderer.h"

#include <algorithm>
#include <cmath>

namespace kwibo::platform {

PickerList::PickerList()
{
    auto button = std::make_unique<KitButton>();
    button->setStyleName(kDefaultChildStyleNameButton);
    button->addEventListener(EventType::Triggered, this, &PickerList::onButtonTriggered);
    button_ = addChild(std::move(button));

    overlayHeld_ = std::make_unique<DisplayObjectContainer>();
    // Added before the list, so it lies behind the rows and gets the touches beside them.
    backdrop_ = overlayHeld_->emplaceChild<Quad>(1.0f, 1.0f, 0x000000);
    backdrop_->setAlpha(kBackdropAlpha);
    backdrop_->addEventListener(EventType::Touch, this, &PickerList::onBackdropTouch);
    auto list = std::make_unique<List>();
    list->setStyleName(kDefaultChildStyleNameList);
    list->setItemRendererFactory([this] {
        auto renderer = std::make_unique<PickerListItemRenderer>();
        renderer->setLabelField(labelField_);
        return renderer;
    });
    // Rows say "triggered" (bubbling) on every tap, a repeated choice too.
    list->addEventListener(EventType::Triggered, this, &PickerList::onRowTriggered);
    list_ = overlayHeld_->addChild(std::move(list));
    overlay_ = overlayHeld_.get();

    addEventListener(EventType::RemovedFromStage, this, &PickerList::onRemovedFromStage);
    // Comes last because it uses list_; from here on dataProvider_ is never null.
    setDataProvider(nullptr);
}

PickerList::~PickerList()
{
    // Destroyed while open and still on a live stage: take the overlay back.
    if (open_ && stage() != nullptr) {
        closeList();
    }
}

void PickerList::setDataProvider(std::shared_ptr<ListCollection> collection)
{
    dataProvider_ = collection ? std::move(collection) : std::make_shared<ListCollection>();
    collectionConnection_ =
        dataProvider_->changed().add(*this, [this](const ListCollection::Change&) { onCollectionChanged(); });
    list_->setDataProvider(dataProvider_);
    invalidate(kInvalidateData);
    // A new collection starts at its first row, or at -1 when empty. If that is already the index,
    // only the list is told and no Change goes out.
    const int next = dataProvider_->length() > 0 ? 0 : -1;
    if (next != selectedIndex_) {
        setSelectedIndex(next);
    } else {
        list_->setSelectedIndex(selectedIndex_);
    }
}

void PickerList::setItems(std::vector<ListItem> items)
{
    setDataProvider(std::make_shared<ListCollection>(std::move(items)));
}

// Keeps the index, not the item, and moves it only when it no longer fits: index 4 with 3 items
// left becomes 2, an emptied collection gives -1, and -1 becomes 0 once there are items.
void PickerList::onCollectionChanged()
{
    invalidate(kInvalidateData);
    const int count = dataProvider_->length();
    int next = selectedIndex_;
    if (count == 0) {
        next = -1;
    } else if (selectedIndex_ >= count) {
        next = count - 1;
    } else if (selectedIndex_ < 0) {
        next = 0;
    }
    if (next != selectedIndex_) {
        setSelectedIndex(next);
    }
}

void PickerList::setLabelField(std::string field)
{
    labelField_ = std::move(field);
    // Rows that already exist are updated here; later ones read labelField_ in the factory.
    for (const auto& [index, renderer] : list_->activeRenderers()) {
        if (auto* row = dynamic_cast<PickerListItemRenderer*>(renderer)) {
            row->setLabelField(labelField_);
        }
    }
    invalidate(kInvalidateData);
}

std::string PickerList::itemLabel(int index) const
{
    const ListItem* item = dataProvider_->itemAt(index);
    return item != nullptr ? item->text(labelField_) : std::string();
}

void PickerList::setSelectedIndex(int index)
{
    if (!KitValues::acceptIndex(index, -1, dataProvider_->length(), "PickerList", "selectedIndex")) {
        return;
    }
    if (index == selectedIndex_) {
        return;
    }
    // Stored and passed to the list before Change, so listeners see the new choice.
    selectedIndex_ = index;
    list_->setSelectedIndex(index);
    invalidate(kInvalidateSelected);
    dispatchEvent(Event(EventType::Change));
}

const ListItem* PickerList::selectedItem() const
{
    return dataProvider_->itemAt(selectedIndex_);
}

void PickerList::openList()
{
    Stage* s = stage();
    if (open_ || s == nullptr || !overlayHeld_) {
        return;
    }
    open_ = true;
    list_->setSelectedIndex(selectedIndex_);
    // Ownership moves to the stage and leaves overlayHeld_ null until closeList takes the overlay
    // back.
    overlay_ = s->addChild(std::move(overlayHeld_));
    layoutOverlay();
    // The chosen row in view.
    if (selectedIndex_ > 0) {
        // With rows 40 high, index 5 scrolls to 200.
        list_->setVerticalScrollPosition(static_cast<float>(selectedIndex_) * list_->rowHeight());
    }
}

void PickerList::closeList()
{
    if (!open_) {
        return;
    }
    // Cleared before the removal, so a nested call returns at once.
    open_ = false;
    if (overlay_ != nullptr && overlay_->parent() != nullptr) {
        overlayHeld_ = overlay_->parent()->removeChild(overlay_);
    }
}

void PickerList::layoutOverlay()
{
    Stage* s = stage();
    if (s == nullptr) {
        return;
    }
    const float sw = s->stageWidth();
    const float sh = s->stageHeight();
    backdrop_->setSize(sw, sh);
    const Insets& padding = callout_.stagePadding();
    const float left = padding.left;
    const float right = padding.right;
    const float top = padding.top;
    const float bottom = padding.bottom;
    const float room = std::max(1.0f, sh - top - bottom);
    // Given the full room first and validated, before the row height is read.
    list_->setSize(std::max(1.0f, sw - left - right), room);
    list_->validate();
    // As high as its rows, up to the room; centred in it.
    const float rows = static_cast<float>(dataProvider_->length()) * list_->rowHeight();
    const float height = rows > 0.0f ? std::min(room, rows) : room;
    list_->setHeight(height);
    list_->validate();
    // With a stage height of 800 and padding of 20 above and below, room is 760; five rows of 60
    // take 300, so y is 250. Twenty rows are capped at 760 and start at 20.
    list_->setPosition(left, std::floor(top + (room - height) / 2.0f));
}

void PickerList::onButtonTriggered(Event&)
{
    if (dataProvider_->length() > 0) {
        openList();
    }
}

void PickerList::onRowTriggered(Event& event)
{
    auto* row = dynamic_cast<PickerListItemRenderer*>(event.target());
    if (row == nullptr) {
        return;
    }
    const int chosen = row->index();
    // Closed before the choice is set, so Change listeners run with the overlay already off the
    // stage.
    closeList();
    if (chosen >= 0 && chosen < dataProvider_->length()) {
        setSelectedIndex(chosen);
    }
}

void PickerList::onBackdropTouch(Event& event)
{
    auto& touches = static_cast<TouchEvent&>(event);
    if (touches.getTouch(*backdrop_, TouchPhase::Ended) != nullptr) {
        closeList();
    }
}

void PickerList::onRemovedFromStage(Event&)
{
    // The overlay is the stage's child, not this control's, so it would otherwise stay behind.
    closeList();
}

void PickerList::draw()
{
    button_->setLabel(itemLabel(selectedIndex_));
    // NaN means no explicit size was set, and the button keeps its own.
    if (!std::isnan(explicitWidth())) {
        button_->setWidth(explicitWidth());
    }
    if (!std::isnan(explicitHeight())) {
        button_->setHeight(explicitHeight());
    }
    // The owner's limit is the button's: a long label fits inside it.
    button_->setMaxHeight(maxHeight());
    button_->validate();
    setActualSize(button_->width(), button_->height());
    // The number of rows may have changed while open, so the list is sized and centred again.
    if (open_) {
        layoutOverlay();
    }
}

void PickerList::dispose()
{
    // Must come first: it brings an open overlay back into overlayHeld_, where it can be disposed.
    closeList();
    collectionConnection_.disconnect();
    if (overlayHeld_) {
        overlayHeld_->dispose();
    }
    Control::dispose();
}

} // namespace kwibo::platform
