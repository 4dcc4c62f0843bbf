#pragma once

#include "platform/events/Event.h"
#include "platform/events/EventDispatcher.h"
#include "platform/framework/Injectable.h"
#include "platform/signals/Connection.h"
#include "platform/signals/ListenerKey.h"
#include "platform/signals/Signal.h"
#include "platform/signals/Trackable.h"

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace kwibo::platform {

// Base of mediators: the go-between of one view and the bus. The mediator map
// builds one when a view of the mapped class enters the stage (view set,
// bus and fields injected, then onRegister) and removes it when the view
// leaves the stage: every listener it added through addContextListener or
// addViewListener is dropped, then onRemove runs, then the mediator goes.
//
// A mediator may be removed from inside one of its own handlers (its view
// leaves the stage there): the handler's mediator stays alive until the
// handler returns, and none of its listeners run after the removal. Each
// handler locks a weak reference to its mediator for that: a token could
// only tell that it is gone, and the deferral scope holds display objects
// only.
class Mediator : public Injectable, public Trackable, public std::enable_shared_from_this<Mediator> {
public:
    using ViewType = EventDispatcher;

    Mediator() = default;
    Mediator(const Mediator&) = delete;
    Mediator& operator=(const Mediator&) = delete;
    ~Mediator() override;

    // The view; a FrameworkError when none was given.
    EventDispatcher& viewComponent() const;
    bool isRemoved() const { return removed_; }

protected:
    virtual void onRegister() {}
    virtual void onRemove() {}

    // Listens on the bus. One type and handler are registered once however
    // often they are added. A handler taking a subclass of Event is not
    // called for an event of another class (a debug line).
    template <typename M, typename E>
    requires std::derived_from<M, Mediator> && std::derived_from<E, Event>
    void addContextListener(const std::string& type, M* self, void (M::*handler)(E&))
    {
        auto key = ListenerKey::of(static_cast<const void*>(self), handler);
        if (hasContextListener(type, key) || !canListen(type)) {
            return;
        }
        std::weak_ptr<Mediator> keep = weak_from_this();
        auto call = [this, self, handler, keep](Event& event) {
            auto hold = keep.lock(); // a handler may remove its own mediator
            if (viewGone()) {
                return;
            }
            if constexpr (std::is_same_v<E, Event>) {
                (self->*handler)(event);
            } else if (auto* typed = dynamic_cast<E*>(&event)) {
                (self->*handler)(*typed);
            } else {
                reportMismatch(event);
            }
        };
        auto connection = eventDispatcher()->addEventListener(type, static_cast<const Trackable&>(*this), call);
        contextListeners_.push_back(ContextListener{type, key, connection});
    }

    // A lambda on the bus, dropped with the mediator (no identity, so each
    // call adds one; remove it through its Connection).
    Connection addContextListener(const std::string& type, EventDispatcher::Listener listener);

    template <typename M, typename E>
    bool removeContextListener(const std::string& type, M* self, void (M::*handler)(E&))
    {
        return removeContextListener(type, ListenerKey::of(static_cast<const void*>(self), handler));
    }

    // Listens to a signal of the view (or of anything the view holds) with a
    // member function, registered once per signal and handler, dropped with
    // the mediator. Signal and handler argument lists may differ in the way
    // a call converts (int to const int&).
    template <typename M, typename... SignalArgs, typename... HandlerArgs>
    requires std::derived_from<M, Mediator>
    void addViewListener(Signal<SignalArgs...>& signal, M* self, void (M::*handler)(HandlerArgs...))
    {
        if (removed_) {
            reportRemoved("a view signal");
            return;
        }
        std::erase_if(viewListeners_, [](const Connection& c) { return !c.connected(); });
        std::weak_ptr<Mediator> keep = weak_from_this();
        auto call = [this, self, handler, keep](SignalArgs... args) {
            auto hold = keep.lock();
            if (!viewGone()) {
                (self->*handler)(args...);
            }
        };
        viewListeners_.push_back(signal.addKeyed(ListenerKey::of(static_cast<const void*>(self), handler), self, call));
    }

    template <typename M, typename... SignalArgs, typename... HandlerArgs>
    bool removeViewListener(Signal<SignalArgs...>& signal, M* self, void (M::*handler)(HandlerArgs...))
    {
        return signal.remove(self, handler);
    }

    using Injectable::dispatch;
    using Injectable::eventDispatcher;

private:
    friend class MediatorMap;

    struct ContextListener {
        std::string type;
        ListenerKey key;
        Connection connection;
    };

    void attachView(EventDispatcher& view)
    {
        view_ = &view;
        viewToken_ = view.lifetimeToken();
    }
    // A view destroyed without leaving the stage: its mediator must not act
    // on it any more.
    bool viewGone() const { return view_ != nullptr && viewToken_.expired(); }
    // Marks the mediator removed and drops every listener it added.
    void dropListeners();
    bool hasContextListener(const std::string& type, const ListenerKey& key);
    bool removeContextListener(const std::string& type, const ListenerKey& key);
    bool canListen(const std::string& type) const;
    void reportRemoved(const std::string& what) const;
    static void reportMismatch(const Event& event);

    EventDispatcher* view_ = nullptr;
    std::weak_ptr<void> viewToken_;
    bool removed_ = false;
    std::vector<ContextListener> contextListeners_;
    std::vector<Connection> viewListeners_;
};

} // namespace kwibo::platform
