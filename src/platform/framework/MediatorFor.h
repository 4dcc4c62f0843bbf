#pragma once

#include "platform/events/EventDispatcher.h"
#include "platform/framework/Mediator.h"

#include <concepts>

namespace kwibo::platform {

// A mediator of one view class, with the view typed.
template <typename V>
requires std::derived_from<V, EventDispatcher>
class MediatorFor : public Mediator {
public:
    using ViewType = V;

    V& view() const { return static_cast<V&>(viewComponent()); }
};

} // namespace kwibo::platform
