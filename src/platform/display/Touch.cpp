/*
 * Answers questions about one touch from stored stage positions and a guarded target pointer.
 * target() checks the lifetime token before giving the pointer out, and isTouching() starts from
 * it, so a destroyed target matches no object.
 */
#include "platform/display/Touch.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"

namespace kwibo::platform {

Touch::Touch(int id, TouchPhase phase, Point global, Point previous, DisplayObject* target)
    : id_(id), phase_(phase), global_(global), previous_(previous), target_(target),
      targetAlive_(target ? target->lifetimeToken() : std::weak_ptr<void>{})
{}

DisplayObject* Touch::target() const
{
    // A touch without a target holds an empty token, which also counts as expired.
    return targetAlive_.expired() ? nullptr : target_;
}

Point Touch::location(const DisplayObject& space) const
{
    return space.globalToLocal(global_);
}

Point Touch::previousLocation(const DisplayObject& space) const
{
    return space.globalToLocal(previous_);
}

bool Touch::isTouching(const DisplayObject& object) const
{
    for (const DisplayObject* p = target(); p != nullptr; p = p->parent()) {
        if (p == &object) {
            return true;
        }
    }
    return false;
}

} // namespace kwibo::platform
