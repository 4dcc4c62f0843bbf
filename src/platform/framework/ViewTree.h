#pragma once

#include "platform/events/EventDispatcher.h"
#include "platform/signals/Signal.h"

namespace kwibo::platform {

// What the command-mediator framework needs of a display tree: to hear,
// synchronously and inside the add or remove, of every object that enters
// or leaves the stage, and to ask where an object sits. The display list's
// stage implements it; tests use a small fake tree.
class ViewTree {
public:
    virtual ~ViewTree() = default;

    // Every object entering the stage, a container before its children.
    Signal<EventDispatcher&> viewAddedToStage;
    // Every object leaving the stage, children before their container,
    // while the object is still alive.
    Signal<EventDispatcher&> viewRemovedFromStage;

    virtual bool isOnStage(const EventDispatcher& view) const = 0;
    // True when view is ancestor itself or lies below it.
    virtual bool isWithin(const EventDispatcher& view, const EventDispatcher& ancestor) const = 0;
};

} // namespace kwibo::platform
