/*
 * Filters the event's touches by target and, if given, by phase. Both methods return pointers into
 * the event's own vector, so these are valid only while the event lives; copy a Touch to keep it
 * longer.
 */
#include "platform/display/TouchEvent.h"

#include "platform/display/DisplayObject.h"

namespace kwibo::platform {

const Touch* TouchEvent::getTouch(const DisplayObject& target, std::optional<TouchPhase> phase) const
{
    for (const auto& t : touches_) {
        if (t.isTouching(target) && (!phase || t.phase() == *phase)) {
            return &t;
        }
    }
    return nullptr;
}

std::vector<const Touch*> TouchEvent::getTouches(const DisplayObject& target, std::optional<TouchPhase> phase) const
{
    std::vector<const Touch*> out;
    for (const auto& t : touches_) {
        if (t.isTouching(target) && (!phase || t.phase() == *phase)) {
            out.push_back(&t);
        }
    }
    return out;
}

} // namespace kwibo::platform
