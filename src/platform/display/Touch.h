#pragma once

#include "platform/display/Point.h"
#include "platform/display/TouchPhase.h"

#include <memory>

namespace kwibo::platform {

class DisplayObject;

// One finger (or the mouse) as one touch event sees it.
class Touch {
public:
    Touch(int id, TouchPhase phase, Point global, Point previous, DisplayObject* target);

    int id() const { return id_; }
    TouchPhase phase() const { return phase_; }
    // Stage points.
    float globalX() const { return global_.x; }
    float globalY() const { return global_.y; }
    Point global() const { return global_; }
    Point previousGlobal() const { return previous_; }
    // The object the touch began on; null once it has been destroyed.
    DisplayObject* target() const;
    // The position in `space`'s own points.
    Point location(const DisplayObject& space) const;
    Point previousLocation(const DisplayObject& space) const;
    // Whether the target is `object` or lies below it.
    bool isTouching(const DisplayObject& object) const;

private:
    int id_;
    TouchPhase phase_;
    Point global_;
    Point previous_;
    DisplayObject* target_;
    std::weak_ptr<void> targetAlive_;
};

} // namespace kwibo::platform
