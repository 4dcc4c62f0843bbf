#pragma once

#include "platform/events/Event.h"
#include "platform/framework/Injectable.h"
#include "platform/signals/Trackable.h"

namespace kwibo::platform {

// One unit of work run by the command map: built for one dispatch of its
// event, injected, executed inside that dispatch, then dropped. Keep nothing
// in a command that must outlive execute.
class Command : public Injectable, public Trackable {
public:
    // The event class a command expects; CommandFor narrows it.
    using EventType = Event;

    virtual void execute() = 0;

    // The event being dispatched; a FrameworkError when the command was not
    // started by the command map.
    Event& event() const;

private:
    friend class CommandMap;
    Event* event_ = nullptr;
};

} // namespace kwibo::platform
