#pragma once

#include "platform/tween/Easing.h"

#include <functional>

namespace kwibo::platform {

// The optional parts of a tween, for designated initialisers:
//   engine.to(obj, 0.5, {...}, {.delay = 4, .onComplete = [] { ... }});
struct TweenParams {
    // Seconds before the tween starts updating (start values are read then).
    double delay = 0.0;
    // nullptr counts as linear.
    EasingFunction easing = &Easing::defaultEasing;
    // Runs in all, each of the full duration and each from the start values:
    // 1 plays once, 20 plays twenty times, 0 repeats until killed.
    int repeatCount = 1;
    // Every second run goes backwards: with 2 runs the tween returns to its
    // start values, with 7 it ends at the "to" values.
    bool yoyo = false;

    // When the delay is over, after the start values are read and before the
    // first values are written.
    std::function<void()> onStart = {};
    // After each advance that wrote values.
    std::function<void()> onUpdate = {};
    // Once, after the last run has written its final values. Never after a
    // kill or once the target is gone.
    std::function<void()> onComplete = {};
};

} // namespace kwibo::platform
