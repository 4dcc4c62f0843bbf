#pragma once

#include "platform/framework/Command.h"

#include <concepts>

namespace kwibo::platform {

// A command that expects one event class: the command map runs it only for
// events of that class (or below), so event() can be typed.
template <typename E>
requires std::derived_from<E, Event>
class CommandFor : public Command {
public:
    using EventType = E;

    E& event() const { return dynamic_cast<E&>(Command::event()); }
};

} // namespace kwibo::platform
