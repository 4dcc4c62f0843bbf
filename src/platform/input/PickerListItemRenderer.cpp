/*
 * Passes the record's label and the row's selection to an inner button when drawn, and turns that
 * button's tap into a selection plus a bubbling event, which the picker list listens for on its
 * list.
 */
#include "platform/input/PickerListItemRenderer.h"

#include "platform/display/EventType.h"
#include "platform/events/Event.h"

#include <cmath>

namespace kwibo::platform {

PickerListItemRenderer::PickerListItemRenderer()
{
    button_ = emplaceChild<KitButton>();
    button_->addEventListener(EventType::Triggered, this, &PickerListItemRenderer::onTriggered);
}

PickerListItemRenderer::~PickerListItemRenderer() = default;

void PickerListItemRenderer::setLabelField(std::string field)
{
    labelField_ = std::move(field);
    invalidate(kInvalidateData);
}

void PickerListItemRenderer::onTriggered(Event&)
{
    // Selected before the event bubbles, so listeners already see the new state.
    setSelected(true);
    dispatchEvent(Event(EventType::Triggered, true));
}

void PickerListItemRenderer::draw()
{
    button_->setLabel(data() != nullptr ? data()->text(labelField_) : std::string());
    button_->setSelected(isSelected());
    if (!std::isnan(explicitWidth())) {
        button_->setWidth(explicitWidth());
    }
    // Validated before its height is read as the row's.
    button_->validate();
    setActualSize(button_->width(), button_->height());
}

} // namespace kwibo::platform
