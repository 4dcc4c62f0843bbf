/*
 * Turns the touches on a cell into a press highlight and a yes or no for a tap. handle() keeps the
 * state of one press between events: the begin sets it up, a move too far spoils it, and the end
 * reads it. The cell owns the highlight; this object keeps only a pointer.
 */
#include "app/view/sidemenu/CellPress.h"

#include "app/view/utils/SolidColorImage.h"
#include "app/view/utils/Utils.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"

#include <memory>

namespace kwibo {

using platform::TouchPhase;

CellPress::CellPress(platform::DisplayObjectContainer& cell, Placement placement) : _cell(cell), _placement(placement)
{}

bool CellPress::handle(const platform::TouchEvent& event)
{
    const platform::Touch* touch = event.getTouch(_cell);
    if (touch == nullptr) {
        return false;
    }
    switch (touch->phase()) {
    case TouchPhase::Began: {
        _pressed = true;
        _movedAway = false;
        // A begin without an end before it must not stack a second highlight.
        removeHighlight();
        auto highlight = std::make_unique<SolidColorImage>(HIGHLIGHT_COLOR, _cell.width(), _cell.height(), true);
        _highlight = _placement == Placement::UnderContent ? _cell.addChildAt(std::move(highlight), 0)
                                                           : _cell.addChild(std::move(highlight));
        _startX = Utils::cutToInt(touch->globalX());
        _startY = Utils::cutToInt(touch->globalY());
        return false;
    }
    case TouchPhase::Moved: {
        const float x = touch->globalX();
        const float y = touch->globalY();
        // Measured from the start cut to whole points: a touch begun at 100.7 counts from 100, so
        // 103.9 is still within and 104 is not.
        const bool within = _startX - SLOP < x && x < _startX + SLOP && _startY - SLOP < y && y < _startY + SLOP;
        if (!within) {
            _movedAway = true;
            removeHighlight();
        }
        return false;
    }
    case TouchPhase::Ended: {
        removeHighlight();
        const bool tap = _pressed && !_movedAway;
        _pressed = false;
        return tap;
    }
    case TouchPhase::Stationary:
        return false;
    }
    return false;
}

void CellPress::removeHighlight()
{
    if (_highlight != nullptr) {
        SolidColorImage* highlight = _highlight;
        // Cleared before disposal, so the pointer never names a disposed highlight.
        _highlight = nullptr;
        if (highlight->parent() != nullptr) {
            highlight->removeFromParentAndDispose();
        }
    }
}

} // namespace kwibo
