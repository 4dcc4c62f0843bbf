/*
 * Passes invokes and activation changes to listeners. An invoke goes out directly when nothing
 * waits ahead of it; otherwise it joins a queue that deliverHeld() empties in order.
 */
#include "platform/device/AppInvocation.h"

#include "platform/debug/DebugConsole.h"

#include <utility>

namespace kwibo::platform {

void AppInvocation::invoke(std::vector<std::string> arguments)
{
    if (held_.empty() && !delivering_ && hasEventListener(InvokeEvent::INVOKE)) {
        InvokeEvent event(std::move(arguments));
        dispatchEvent(event);
        return;
    }
    // Held, or behind invokes still held: order is kept either way.
    if (held_.size() == kMaxHeldInvokes) {
        held_.pop_front();
        DebugConsole::line("AppInvocation: too many invokes without a listener; the oldest is dropped");
    }
    held_.push_back(std::move(arguments));
    // Does nothing during a delivery: an invoke made by a listener stays queued, and the outer
    // loop sends it next.
    deliverHeld(InvokeEvent::INVOKE);
}

void AppInvocation::activate()
{
    if (active_) {
        return;
    }
    // Set before the dispatch, so a listener that calls activate() again returns early.
    active_ = true;
    dispatchEvent(Event(ACTIVATE));
}

void AppInvocation::deactivate()
{
    if (!active_) {
        return;
    }
    active_ = false;
    dispatchEvent(Event(DEACTIVATE));
}

void AppInvocation::deliverHeld(const std::string& type)
{
    if (type != InvokeEvent::INVOKE || delivering_) {
        return;
    }
    delivering_ = true;
    // A listener may destroy this object; the token reveals that after the dispatch, and no member
    // may be touched from then on.
    const auto alive = lifetimeToken();
    // A listener may remove itself on the way: what is left stays held.
    while (!held_.empty() && hasEventListener(InvokeEvent::INVOKE)) {
        InvokeEvent event(std::move(held_.front()));
        held_.pop_front();
        dispatchEvent(event);
        if (alive.expired()) {
            return;
        }
    }
    delivering_ = false;
}

} // namespace kwibo::platform
