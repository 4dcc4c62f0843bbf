/*
 * A scoped enum of three phases; None comes first, so a value-initialised EventPhase is None.
 */
#pragma once

namespace kwibo::platform {

enum class EventPhase { None, AtTarget, Bubbling };

} // namespace kwibo::platform
