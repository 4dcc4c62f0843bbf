/*
 * Ties a mediator's bus listeners to its own life and its view's. Adding goes through canListen,
 * each call is wrapped to check the view first, and connections are recorded so that dropListeners
 * can cut them on removal or destruction. Removal is final: removed_ is never reset, so later adds
 * are refused with a debug line.
 */
#include "platform/framework/Mediator.h"

#include "platform/debug/DebugConsole.h"
#include "platform/framework/FrameworkError.h"
#include "platform/framework/TypeName.h"

#include <algorithm>

namespace kwibo::platform {

Mediator::~Mediator()
{
    // The wrapped listeners hold a raw this, so none may stay connected past this point.
    dropListeners();
}

EventDispatcher& Mediator::viewComponent() const
{
    // viewGone is false for a view that was never given, hence the separate null test.
    if (view_ == nullptr || viewGone()) {
        throw FrameworkError(typeName(typeid(*this)) +
                             ": no view (destroyed, or never given: mediators are made by the mediator map)");
    }
    return *view_;
}

Connection Mediator::addContextListener(const std::string& type, EventDispatcher::Listener listener)
{
    if (!canListen(type)) {
        return {};
    }
    // Weak, because a shared pointer stored in the listener would keep the mediator alive for as
    // long as the bus holds that listener.
    std::weak_ptr<Mediator> keep = weak_from_this();
    auto call = [this, keep, listener = std::move(listener)](Event& event) {
        auto hold = keep.lock();
        if (!viewGone()) {
            listener(event);
        }
    };
    auto connection = eventDispatcher()->addEventListener(type, static_cast<const Trackable&>(*this), std::move(call));
    contextListeners_.push_back(ContextListener{type, ListenerKey{}, connection});
    return connection;
}

void Mediator::dropListeners()
{
    removed_ = true;
    for (auto& l : contextListeners_) {
        l.connection.disconnect();
    }
    contextListeners_.clear();
    for (auto& c : viewListeners_) {
        c.disconnect();
    }
    viewListeners_.clear();
}

bool Mediator::hasContextListener(const std::string& type, const ListenerKey& key)
{
    // Entries whose connection has dropped are purged first, or the same handler could not be
    // added again.
    std::erase_if(contextListeners_, [](const ContextListener& l) { return !l.connection.connected(); });
    return std::any_of(contextListeners_.begin(), contextListeners_.end(),
                       [&](const ContextListener& l) { return l.key == key && l.type == type; });
}

bool Mediator::removeContextListener(const std::string& type, const ListenerKey& key)
{
    bool found = false;
    std::erase_if(contextListeners_, [&](ContextListener& l) {
        if (l.key == key && l.type == type) {
            // A dead entry is erased too but does not count, so the result is true only if a live
            // listener was cut.
            found = found || l.connection.connected();
            l.connection.disconnect();
            return true;
        }
        return false;
    });
    return found;
}

bool Mediator::canListen(const std::string& type) const
{
    if (removed_) {
        reportRemoved("\"" + type + "\"");
        return false;
    }
    if (eventDispatcher() == nullptr) {
        DebugConsole::line(typeName(typeid(*this)) + ": no event bus; not listening to \"" + type + "\"");
        return false;
    }
    return true;
}

void Mediator::reportRemoved(const std::string& what) const
{
    DebugConsole::line(typeName(typeid(*this)) + ": removed; not listening to " + what);
}

void Mediator::reportMismatch(const Event& event)
{
    DebugConsole::line("Mediator: listener for \"" + event.type() + "\" expects another event class than " +
                       typeName(typeid(event)) + "; not called");
}

} // namespace kwibo::platform
