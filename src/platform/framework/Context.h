#pragma once

#include "platform/events/Event.h"
#include "platform/events/EventDispatcher.h"
#include "platform/framework/CommandMap.h"
#include "platform/framework/Injector.h"
#include "platform/framework/MediatorMap.h"
#include "platform/signals/Connection.h"
#include "platform/signals/Signal.h"
#include "platform/signals/Trackable.h"

#include <concepts>
#include <memory>
#include <string>
#include <utility>

namespace kwibo::platform {

class ViewTree;

// The application's wiring: the bus (its shared event dispatcher), the
// injector, the command map and the mediator map, around one context view.
//
// startup runs once, when the context view is on the stage: when the tree
// reports the context view (or anything below it) added, or at once from
// create when it is already there. A constructor cannot run an override, so
// a context made directly on a view already on the stage starts with the
// first view added under it, or with start(). With autoStartup false only
// start() starts it.
//
// An override of startup makes its mappings, then calls Context::startup,
// the framework's own step: startupComplete, and STARTUP_COMPLETE on the bus.
class Context : public Trackable {
public:
    static constexpr const char* STARTUP_COMPLETE = "startupComplete";

    template <typename C, typename... Args>
    requires std::derived_from<C, Context>
    static std::unique_ptr<C> create(Args&&... args)
    {
        auto context = std::make_unique<C>(std::forward<Args>(args)...);
        context->startIfOnStage();
        return context;
    }

    Context(EventDispatcher& contextView, ViewTree& viewTree, bool autoStartup = true);
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    ~Context() override;

    // Runs startup unless it ran before.
    void start();
    bool isStarted() const { return started_; }

    EventDispatcher& contextView() const { return contextView_; }
    EventDispatcher& eventDispatcher() { return eventDispatcher_; }
    Injector& injector() { return injector_; }
    CommandMap& commandMap() { return commandMap_; }
    MediatorMap& mediatorMap() { return mediatorMap_; }

    // Listening and dispatching act on the bus.
    Connection addEventListener(const std::string& type, EventDispatcher::Listener listener)
    {
        return eventDispatcher_.addEventListener(type, std::move(listener));
    }
    Connection addEventListener(const std::string& type, const Trackable& owner, EventDispatcher::Listener listener)
    {
        return eventDispatcher_.addEventListener(type, owner, std::move(listener));
    }
    template <typename T, typename E>
    requires std::derived_from<T, Trackable> && std::derived_from<E, Event>
        Connection addEventListener(const std::string& type, T* object, void (T::*method)(E&))
    {
        return eventDispatcher_.addEventListener(type, object, method);
    }
    template <typename T, typename E>
    requires std::derived_from<E, Event>
    bool removeEventListener(const std::string& type, T* object, void (T::*method)(E&))
    {
        return eventDispatcher_.removeEventListener(type, object, method);
    }
    bool hasEventListener(const std::string& type) const { return eventDispatcher_.hasEventListener(type); }
    bool dispatchEvent(Event& event) { return eventDispatcher_.dispatchEvent(event); }
    bool dispatchEvent(Event&& event) { return eventDispatcher_.dispatchEvent(event); }

    Signal<> startupComplete;

protected:
    virtual void startup();

private:
    void startIfOnStage();
    void handleViewAdded(EventDispatcher& view);
    void handleViewRemoved(EventDispatcher& view);

    EventDispatcher& contextView_;
    ViewTree& viewTree_;
    bool autoStartup_;
    bool started_ = false;
    // Declared in this order so the bus outlives everything that uses it.
    EventDispatcher eventDispatcher_;
    Injector injector_;
    CommandMap commandMap_;
    MediatorMap mediatorMap_;
    ScopedConnection viewAdded_;
    ScopedConnection viewRemoved_;
};

} // namespace kwibo::platform
