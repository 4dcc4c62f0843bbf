/*
 * Keeps one signal per event type and delivers an event to the target's listeners, then to those
 * of its ancestors when it bubbles. Every listener is wrapped by guarded() on adding, which is how
 * an immediate stop takes effect, while dispatchEvent() itself checks the ordinary stop between
 * path members.
 */
#include "platform/events/EventDispatcher.h"

#include "platform/debug/DebugConsole.h"

#include <utility>
#include <vector>

namespace kwibo::platform {

Connection EventDispatcher::addEventListener(const std::string& type, Listener listener)
{
    Connection c = signalFor(type).add(guarded(std::move(listener)));
    listenerAdded(type);
    return c;
}

Connection EventDispatcher::addEventListener(const std::string& type, const Trackable& owner, Listener listener)
{
    Connection c = signalFor(type).add(owner, guarded(std::move(listener)));
    listenerAdded(type);
    return c;
}

void EventDispatcher::removeEventListeners(const std::string& type)
{
    if (auto it = listeners_.find(type); it != listeners_.end()) {
        // The emptied signal stays in the map, so references from signalFor() remain valid;
        // hasEventListener() therefore counts listeners instead of testing for the entry.
        it->second->removeAll();
    }
}

void EventDispatcher::removeAllEventListeners()
{
    for (auto& [type, signal] : listeners_) {
        signal->removeAll();
    }
}

bool EventDispatcher::hasEventListener(const std::string& type) const
{
    auto it = listeners_.find(type);
    return it != listeners_.end() && it->second->numListeners() > 0;
}

bool EventDispatcher::dispatchEvent(Event& event)
{
    // The bubbling path is fixed up front, each member with its lifetime
    // token, so listeners may detach or destroy anything on it.
    std::vector<std::pair<EventDispatcher*, std::weak_ptr<void>>> path;
    path.emplace_back(this, lifetimeToken());
    if (event.bubbles()) {
        for (auto* p = bubbleParent(); p != nullptr; p = p->bubbleParent()) {
            path.emplace_back(p, p->lifetimeToken());
        }
    }

    event.target_ = this;
    // Stops left from an earlier dispatch are cleared so that the same event object can be sent
    // again.
    event.propagationStopped_ = false;
    event.immediatePropagationStopped_ = false;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // The token is tested just before each delivery, because an earlier listener may have
        // destroyed this member. The loop uses only the local path and the event, so even the
        // target itself may be gone by now.
        if (path[i].second.expired()) {
            continue;
        }
        event.phase_ = i == 0 ? EventPhase::AtTarget : EventPhase::Bubbling;
        event.currentTarget_ = path[i].first;
        path[i].first->deliver(event);
        // Checked after deliver(), so stopPropagation() lets the current member's other listeners
        // finish.
        if (event.propagationStopped_) {
            break;
        }
    }
    event.currentTarget_ = nullptr;
    event.phase_ = EventPhase::None;
    return !event.defaultPrevented_;
}

void EventDispatcher::deliver(Event& event)
{
    // find() rather than signalFor(), so dispatching a type nobody listens to adds no entry.
    auto it = listeners_.find(event.type());
    if (it != listeners_.end()) {
        it->second->dispatch(event);
    }
}

EventDispatcher::Listener EventDispatcher::guarded(Listener listener)
{
    return [listener = std::move(listener)](Event& e) {
        // Tested at call time: the signal goes on through its list, and the remaining wrappers do
        // nothing.
        if (!e.isImmediatePropagationStopped()) {
            listener(e);
        }
    };
}

void EventDispatcher::reportMismatch(const std::string& type)
{
    DebugConsole::line("EventDispatcher: listener for \"" + type + "\" expects another event class; not called");
}

Signal<Event&>& EventDispatcher::signalFor(const std::string& type)
{
    // operator[] inserts a null pointer for a new type, which is filled here.
    auto& slot = listeners_[type];
    if (!slot) {
        slot = std::make_unique<Signal<Event&>>();
    }
    return *slot;
}

} // namespace kwibo::platform
