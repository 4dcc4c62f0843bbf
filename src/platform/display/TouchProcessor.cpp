/*
 * Tracks the fingers that are down and sends a touch event for each change. began() finds the
 * target by hit test and stores it with its lifetime token; moved() and ended() look the touch up
 * by id and reuse that target. All three change the list first and then call dispatch() with a
 * copy, since listeners may call back in here and change the list.
 */
#include "platform/display/TouchProcessor.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"
#include "platform/time/DeferredDestruction.h"

#include <algorithm>
#include <cmath>

namespace kwibo::platform {

void TouchProcessor::began(int id, Point global)
{
    if (!std::isfinite(global.x) || !std::isfinite(global.y)) {
        return;
    }
    if (isActive(id)) {
        ended(id, global);
    }
    DisplayObject* target = stage_.hitTest(global);
    Active a{id, global, global, target, target ? target->lifetimeToken() : std::weak_ptr<void>{}};
    // A touch that hit nothing is stored as well: it counts as active, but dispatch() sends no
    // event for it.
    active_.push_back(a);
    dispatch(a, TouchPhase::Began);
}

void TouchProcessor::moved(int id, Point global)
{
    if (!std::isfinite(global.x) || !std::isfinite(global.y)) {
        return;
    }
    auto it = std::find_if(active_.begin(), active_.end(), [id](const Active& a) { return a.id == id; });
    if (it == active_.end()) {
        return;
    }
    // Shifts the history by one step: a move from x 10 to x 15 leaves previous at 10 and position
    // at 15.
    it->previous = it->position;
    it->position = global;
    const Active copy = *it;
    dispatch(copy, TouchPhase::Moved);
}

void TouchProcessor::ended(int id, Point global)
{
    auto it = std::find_if(active_.begin(), active_.end(), [id](const Active& a) { return a.id == id; });
    if (it == active_.end()) {
        return;
    }
    Active copy = *it;
    // Erased before the event goes out, so isActive() is already false for listeners of the Ended
    // phase.
    active_.erase(it);
    // A position that is not finite does not cancel the end, or the id would stay down; the last
    // known positions are sent instead.
    if (std::isfinite(global.x) && std::isfinite(global.y)) {
        copy.previous = copy.position;
        copy.position = global;
    }
    dispatch(copy, TouchPhase::Ended);
}

void TouchProcessor::endAll()
{
    while (!active_.empty()) {
        // Copied because ended() erases the list's entry.
        const Active a = active_.front();
        ended(a.id, a.position);
    }
}

bool TouchProcessor::isActive(int id) const
{
    return std::any_of(active_.begin(), active_.end(), [id](const Active& a) { return a.id == id; });
}

void TouchProcessor::dispatch(const Active& changed, TouchPhase phase)
{
    if (changed.target == nullptr || changed.alive.expired()) {
        return;
    }
    std::vector<Touch> touches;
    touches.reserve(active_.size() + 1);
    touches.emplace_back(changed.id, phase, changed.position, changed.previous, changed.target);
    for (const auto& other : active_) {
        // The changed touch is already in front with its real phase. Fingers whose target is gone,
        // or that never had one, are left out.
        if (other.id != changed.id && !other.alive.expired()) {
            touches.emplace_back(other.id, TouchPhase::Stationary, other.position, other.previous, other.target);
        }
    }
    // Declared before the event, so the scope closes only after the event is destroyed.
    DeferredDestruction::Scope scope;
    TouchEvent event(std::move(touches));
    changed.target->dispatchEvent(event);
}

} // namespace kwibo::platform
