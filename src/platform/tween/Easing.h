#pragma once

namespace kwibo::platform {

// An easing maps the run's progress (0 to 1) to the share of the way from
// the start value to the end value. Every easing here gives exactly 0 at 0
// and exactly 1 at 1; the engine uses the end value itself when a run ends.
using EasingFunction = double (*)(double ratio);

// The usual Penner curves.
struct Easing {
    static double linear(double t);
    // Quadratic.
    static double easeIn(double t);
    static double easeOut(double t);
    static double easeInOut(double t);
    // Exponential: 2^(10(t-1)) and its mirror images.
    static double easeInExpo(double t);
    static double easeOutExpo(double t);
    static double easeInOutExpo(double t);
    // Bounce: easeOutBounce(0.5) = 0.765625.
    static double easeInBounce(double t);
    static double easeOutBounce(double t);

    // The engine's default, for tweens that name no easing: the quadratic
    // ease-out (t(2 - t)): it starts briskly and settles softly, which suits
    // the slides and fades of a touch interface.
    static double defaultEasing(double t) { return easeOut(t); }
};

} // namespace kwibo::platform
