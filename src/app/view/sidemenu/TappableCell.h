#pragma once

#include "app/view/sidemenu/CellPress.h"
#include "platform/display/DisplayObjectContainer.h"

namespace kwibo::platform {
class TouchEvent;
} // namespace kwibo::platform

namespace kwibo {

class SolidColorImage;

// A container that turns a short tap into "triggered" (not bubbling, a
// DataEvent<Trigger> with the cell's id and tag), with the press highlight
// laid under or over its content while the finger is down (the shared cell
// rule, CellPress). A cell that should take no touches is made untouchable
// by its owner.
class TappableCell : public platform::DisplayObjectContainer {
public:
    struct Trigger {
        int id = 0;
        int tag = 0;
    };

    explicit TappableCell(CellPress::Placement placement);
    ~TappableCell() override;

    // What the owner gives the cell to tell it apart; 0 until set.
    int id() const { return _id; }
    void setID(int id) { _id = id; }
    int tag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

    // The press highlight while a touch is down and has not moved away.
    SolidColorImage* highlight() const { return _press.highlight(); }

    // Stops listening for touches, then disposes as any container.
    void dispose() override;

private:
    void handleTouch(platform::TouchEvent& event);

    int _id = 0;
    int _tag = 0;
    CellPress _press;
};

} // namespace kwibo
