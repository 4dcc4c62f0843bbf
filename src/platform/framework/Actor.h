#pragma once

#include "platform/framework/Injectable.h"
#include "platform/signals/Trackable.h"

namespace kwibo::platform {

// Base of models and services: injected like everything else, and given the
// bus on which they report (dispatch). Trackable, so that they can listen to
// signals with their own member functions.
class Actor : public Injectable, public Trackable {};

} // namespace kwibo::platform
