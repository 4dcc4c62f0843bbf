#pragma once

#include "platform/events/Event.h"
#include "platform/signals/Signal.h"
#include "platform/signals/Trackable.h"

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

namespace kwibo::platform {

// Synchronous, in-order, re-entrant event delivery, with the same rules as
// Signal: an (object, method) pair is registered once per type however often
// it is added, and a listener whose owner is gone is never called.
//
// Bubbling events then visit bubbleParent() and its ancestors; the path is
// fixed when the dispatch starts and members destroyed on the way are
// skipped.
class EventDispatcher : public Trackable {
public:
    using Listener = std::function<void(Event&)>;

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher() override = default;

    Connection addEventListener(const std::string& type, Listener listener);
    Connection addEventListener(const std::string& type, const Trackable& owner, Listener listener);

    // A member handler taking Event& or any subclass; an event of another
    // class is not delivered to it (with a debug line: that is a wiring fault).
    template <typename T, typename E>
    requires std::derived_from<T, Trackable> && std::derived_from<E, Event>
        Connection addEventListener(const std::string& type, T* object, void (T::*method)(E&))
    {
        Connection c = signalFor(type).addKeyed(ListenerKey::of(static_cast<const void*>(object), method), object,
                                                guarded([object, method, type](Event& e) {
                                                    if (auto* typed = dynamic_cast<E*>(&e)) {
                                                        (object->*method)(*typed);
                                                    } else {
                                                        reportMismatch(type);
                                                    }
                                                }));
        listenerAdded(type);
        return c;
    }

    template <typename T, typename E>
    requires std::derived_from<E, Event>
    bool removeEventListener(const std::string& type, T* object, void (T::*method)(E&))
    {
        auto it = listeners_.find(type);
        return it != listeners_.end() &&
               it->second->removeKeyed(ListenerKey::of(static_cast<const void*>(object), method));
    }

    void removeEventListeners(const std::string& type);
    void removeAllEventListeners();
    bool hasEventListener(const std::string& type) const;

    // Returns false when a listener prevented the default.
    bool dispatchEvent(Event& event);
    bool dispatchEvent(Event&& event) { return dispatchEvent(event); }

protected:
    // The next dispatcher up for bubbling events (a display object's parent).
    virtual EventDispatcher* bubbleParent() const { return nullptr; }
    // After every add, so a subclass can note who may listen to what.
    virtual void listenerAdded(const std::string& /*type*/) {}

private:
    // Listeners after a stopImmediatePropagation are skipped.
    static Listener guarded(Listener listener);
    static void reportMismatch(const std::string& type);
    Signal<Event&>& signalFor(const std::string& type);
    void deliver(Event& event);

    std::map<std::string, std::unique_ptr<Signal<Event&>>> listeners_;
};

} // namespace kwibo::platform
