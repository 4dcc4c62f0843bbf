/*
 * Stateless curves that turn linear progress into eased progress; the quadratic ones do not clamp
 * their input.
 */
#include "platform/tween/Easing.h"

#include <cmath>

namespace kwibo::platform {

double Easing::linear(double t)
{
    return t;
}

double Easing::easeInQuad(double t)
{
    return t * t;
}

double Easing::easeOutQuad(double t)
{
    return t * (2.0 - t);
}

double Easing::easeInOutQuad(double t)
{
    return t < 0.5 ? 2.0 * t * t : 1.0 - 2.0 * (1.0 - t) * (1.0 - t);
}

double Easing::easeOutExpo(double t)
{
    // At t = 1 the formula alone gives 1 - 2^-10, about 0.999, so the end is returned exactly.
    return t >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
}

double Easing::easeInOutExpo(double t)
{
    if (t <= 0.0) {
        return 0.0;
    }
    if (t >= 1.0) {
        return 1.0;
    }
    return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0 : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
}

double Easing::easeOutBounce(double t)
{
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t >= 1.0) {
        return 1.0;
    }
    if (t < 1.0 / d) {
        return n * t * t;
    }
    // Each later piece is the same parabola moved to its own centre and raised: here both edges
    // lie 0.5 / d from the centre, giving 0.25 + 0.75 = 1.
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

double Easing::defaultEasing(double t)
{
    return easeOutQuad(t);
}

} // namespace kwibo::platform
