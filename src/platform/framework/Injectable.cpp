/*
 * Holds the link between an injected object and the bus, which Injector::injectInto sets before it
 * runs injectDependencies; dispatch goes through it.
 */
#include "platform/framework/Injectable.h"

#include "platform/debug/DebugConsole.h"
#include "platform/events/EventDispatcher.h"
#include "platform/framework/TypeName.h"

namespace kwibo::platform {

void Injectable::injectDependencies(Injector& /*injector*/) {}

EventDispatcher* Injectable::eventDispatcher() const
{
    // The token is empty, and so expired, before attachEventDispatcher too: one test covers both
    // no bus yet and a destroyed one.
    return eventDispatcherToken_.expired() ? nullptr : eventDispatcher_;
}

bool Injectable::dispatch(Event& event)
{
    if (auto* bus = eventDispatcher()) {
        return bus->dispatchEvent(event);
    }
    DebugConsole::line(typeName(typeid(*this)) + ": no event bus; \"" + event.type() + "\" not dispatched");
    return false;
}

void Injectable::attachEventDispatcher(EventDispatcher& eventDispatcher)
{
    eventDispatcher_ = &eventDispatcher;
    eventDispatcherToken_ = eventDispatcher.lifetimeToken();
}

} // namespace kwibo::platform
