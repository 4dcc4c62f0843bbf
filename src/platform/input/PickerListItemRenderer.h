#pragma once

#include "platform/controls/KitButton.h"
#include "platform/scrolling/ListItemRenderer.h"

#include <string>

namespace kwibo::platform {

class Event;

// A row of the picker list's pop-up: a kit button showing the record's
// label field, as wide as the list. A tap selects the row and dispatches a
// bubbling "triggered" from the renderer, also when the row was selected
// already (that tap still closes the pop-up).
//
// The button shows the row's selection as its own, so with a normal and a
// down skin a selected row looks normal unless pressed. A theme styles the
// button through button() when it makes the renderer.
class PickerListItemRenderer : public ListItemRenderer {
public:
    PickerListItemRenderer();
    ~PickerListItemRenderer() override;

    KitButton& button() { return *button_; }
    const std::string& labelField() const { return labelField_; }
    void setLabelField(std::string field);

protected:
    void draw() override;

private:
    void onTriggered(Event& event);

    KitButton* button_ = nullptr;
    std::string labelField_ = "text";
};

} // namespace kwibo::platform
