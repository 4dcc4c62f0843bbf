#pragma once

#include "app/model/constants/ColorConstants.h"

#include <cstdint>

namespace kwibo::platform {
class DisplayObjectContainer;
class TouchEvent;
} // namespace kwibo::platform

namespace kwibo {

class SolidColorImage;

// The touch rule every tappable cell shares. A touch that begins on the
// cell lays a press highlight over its whole size; a move of SLOP stage
// points (not scaled) or more from the start, on either axis, removes it
// and cancels the press for good; a release without such a move is a tap.
// Side-menu cells lay the highlight under their content, the categories
// screen's cells over it.
class CellPress {
public:
    // ARGB: alpha 0x6E over the colour 0x6E6E55.
    static constexpr std::uint32_t HIGHLIGHT_COLOR = ColorConstants::COLOR_DARK_GRAY_TRANS;
    static constexpr int SLOP = 4;

    enum class Placement { UnderContent, OverContent };

    // `cell` owns the highlight and must outlive this object.
    CellPress(platform::DisplayObjectContainer& cell, Placement placement);
    CellPress(const CellPress&) = delete;
    CellPress& operator=(const CellPress&) = delete;
    ~CellPress() = default;

    // One touch event that reached the cell: true when it ends a tap.
    bool handle(const platform::TouchEvent& event);

    // Removes and disposes the highlight, if shown.
    void removeHighlight();
    // The highlight while shown, else null.
    SolidColorImage* highlight() const { return _highlight; }
    bool movedAway() const { return _movedAway; }

private:
    platform::DisplayObjectContainer& _cell;
    Placement _placement;
    SolidColorImage* _highlight = nullptr;
    // A release counts only for a touch that began on the cell.
    bool _pressed = false;
    bool _movedAway = false;
    int _startX = 0;
    int _startY = 0;
};

} // namespace kwibo
