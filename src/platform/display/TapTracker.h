#pragma once

#include "platform/display/Rectangle.h"

namespace kwibo::platform {

class DisplayObject;
class TouchEvent;

// Follows the one touch that began on a tappable object: its press, its
// moves in and out of the object's area, and its release. A tap is a
// release over the area. Other touches are ignored while one is followed.
class TapTracker {
public:
    enum class Step { None, Pressed, Moved, Released };

    struct Result {
        Step step = Step::None;
        // Whether the touch is over the area (for Moved and Released).
        bool over = false;
    };

    Result handle(const TouchEvent& event, const DisplayObject& owner, const Rectangle& area);

    bool tracking() const { return touchId_ >= 0; }
    void reset() { touchId_ = -1; }

private:
    int touchId_ = -1;
};

} // namespace kwibo::platform
