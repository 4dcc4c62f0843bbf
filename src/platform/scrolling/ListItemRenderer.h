#pragma once

#include "platform/controls/Control.h"
#include "platform/scrolling/ListItem.h"

#include <optional>

namespace kwibo::platform {

class List;

// The base of a list's rows. The list creates renderers with the app's
// factory, and reuses one for another record as rows scroll out of view
// and others in; a renderer shows whatever index and data it holds now.
//
// Each setter ignores an unchanged value and otherwise invalidates
// (kInvalidateData for index, owner and data; kInvalidateSelected for the
// selection), so draw() redoes only what changed. A change of isSelected
// also dispatches "change" (EventType::Change); when the renderer itself
// sets it true, the list makes its row the selected one.
//
// The renderer sets its own size (setSize in initialize() or draw(), or
// its measured children); the list gives it the list's width first.
//
// setSelectsOnTap(true) makes the renderer select itself on a tap: one
// touch followed by id, released within kTapSlop points of where it
// began on both axes; isPressed() is true while it is down and has not
// strayed (kInvalidateState on every change, for a pressed skin). Off by
// default: renderers with touch rules of their own leave it off.
class ListItemRenderer : public Control {
public:
    ListItemRenderer();
    ~ListItemRenderer() override;

    // -1 until the list gives it a row.
    int index() const { return index_; }
    void setIndex(int index);
    List* owner() const { return owner_; }
    void setOwner(List* owner);
    // Null when it shows no record.
    const ListItem* data() const { return data_ ? &*data_ : nullptr; }
    void setData(const ListItem* data);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

    static constexpr float kTapSlop = 4.0f;
    void setSelectsOnTap(bool selects);
    bool selectsOnTap() const { return selectsOnTap_; }
    bool isPressed() const { return pressed_; }

private:
    void onTouch(Event& event);
    void setPressed(bool pressed);
    void dropTouch();

    int index_ = -1;
    List* owner_ = nullptr;
    std::optional<ListItem> data_;
    bool selected_ = false;
    bool selectsOnTap_ = false;
    bool pressed_ = false;
    int touchId_ = -1;
    float startX_ = 0.0f;
    float startY_ = 0.0f;
};

} // namespace kwibo::platform
