/*
 * Names the stages a touch passes through, including resting unchanged.
 */
#pragma once

namespace kwibo::platform {

enum class TouchPhase { Began, Moved, Stationary, Ended };

} // namespace kwibo::platform
