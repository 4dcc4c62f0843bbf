#pragma once

#include "platform/device/InvokeEvent.h"
#include "platform/events/EventDispatcher.h"

#include <concepts>
#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace kwibo::platform {

// The app's lifecycle as the platform reports it: invoke events with launch
// arguments, and activation and deactivation.
//
// Invokes can come before anyone listens (the launch link arrives before the
// root view exists). They are held, and the first "invoke" listener gets them
// at once, in order, inside its addEventListener call; later listeners see
// only new invokes. (A listener that wants to stop during that first
// delivery removes itself with removeEventListener: the Connection is not
// returned yet.) Add invoke listeners on the AppInvocation itself: one added
// through an EventDispatcher reference gets the held invokes only ahead of
// the next new one.
//
// "activate" and "deactivate" are plain events, each sent only on a real
// change (the app starts inactive), so a repeated focus report from the
// window layer does not restart what activation starts.
class AppInvocation : public EventDispatcher {
public:
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    // Beyond this many held invokes the oldest is dropped (with a debug line).
    static constexpr std::size_t kMaxHeldInvokes = 32;

    // The app's one instance belongs to the Runtime (Runtime::invocation()).
    AppInvocation() = default;

    // Called by the platform's main loop.
    void invoke(std::vector<std::string> arguments);
    void activate();
    void deactivate();

    bool isActive() const { return active_; }
    std::size_t heldInvokes() const { return held_.size(); }

    // Asks for freed memory to be returned at once. Memory is freed when its
    // owner goes on the desktop, so there is nothing to do; the number of
    // requests is kept for tests.
    void collectFreedMemory() { ++freedMemoryRequests_; }
    std::size_t freedMemoryRequests() const { return freedMemoryRequests_; }

    Connection addEventListener(const std::string& type, Listener listener)
    {
        auto connection = EventDispatcher::addEventListener(type, std::move(listener));
        deliverHeld(type);
        return connection;
    }

    Connection addEventListener(const std::string& type, const Trackable& owner, Listener listener)
    {
        auto connection = EventDispatcher::addEventListener(type, owner, std::move(listener));
        deliverHeld(type);
        return connection;
    }

    template <typename T, typename E>
    requires std::derived_from<T, Trackable> && std::derived_from<E, Event>
        Connection addEventListener(const std::string& type, T* object, void (T::*method)(E&))
    {
        auto connection = EventDispatcher::addEventListener(type, object, method);
        deliverHeld(type);
        return connection;
    }

private:
    void deliverHeld(const std::string& type);

    std::deque<std::vector<std::string>> held_;
    bool active_ = false;
    bool delivering_ = false;
    std::size_t freedMemoryRequests_ = 0;
};

} // namespace kwibo::platform
