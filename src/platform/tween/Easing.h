#pragma once

namespace kwibo::platform {

// Maps a run's progress 0..1 to the eased progress; f(0) = 0, f(1) = 1.
using EasingFunction = double (*)(double);

// The standard easing curves (Penner's formulas).
class Easing {
public:
    static double linear(double t);
    static double easeInQuad(double t);
    static double easeOutQuad(double t);
    static double easeInOutQuad(double t);
    static double easeOutExpo(double t);
    static double easeInOutExpo(double t);
    static double easeOutBounce(double t);

    // Used when a tween names none: easeOutQuad, a soft stop that suits
    // slides and fades.
    static double defaultEasing(double t);
};

} // namespace kwibo::platform
