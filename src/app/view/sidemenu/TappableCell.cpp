/*
 * Passes the cell's touches to its CellPress and, when that reports a tap, dispatches one event
 * with the id and tag the cell has at that moment.
 */
#include "app/view/sidemenu/TappableCell.h"

#include "platform/display/EventType.h"
#include "platform/display/TouchEvent.h"
#include "platform/events/DataEvent.h"

namespace kwibo {

TappableCell::TappableCell(CellPress::Placement placement) : _press(*this, placement)
{
    addEventListener(platform::EventType::Touch, this, &TappableCell::handleTouch);
}

TappableCell::~TappableCell() = default;

void TappableCell::handleTouch(platform::TouchEvent& event)
{
    if (_press.handle(event)) {
        dispatchEvent(platform::DataEvent<Trigger>(platform::EventType::Triggered, Trigger{_id, _tag}));
    }
}

void TappableCell::dispose()
{
    removeEventListener(platform::EventType::Touch, this, &TappableCell::handleTouch);
    // The highlight goes first, while the container is still intact.
    _press.removeHighlight();
    platform::DisplayObjectContainer::dispose();
}

} // namespace kwibo
