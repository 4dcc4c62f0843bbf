#pragma once

#include "platform/display/FragmentFilter.h"

#include <cmath>

namespace kwibo::platform {

// The object's blurred silhouette, offset by `distance` points towards
// `angleDegrees` (0 = right, 90 = down), drawn under it. The defaults are the
// display list's standard shadow.
class DropShadowFilter : public FragmentFilter {
public:
    explicit DropShadowFilter(float distance = 4.0f, float angleDegrees = 45.0f, std::uint32_t color = 0x000000,
                              float alpha = 0.5f, float blur = 4.0f, float strength = 1.0f)
        : FragmentFilter(color, alpha, blur, strength, distance * static_cast<float>(std::cos(radians(angleDegrees))),
                         distance * static_cast<float>(std::sin(radians(angleDegrees))))
    {}

private:
    static double radians(float degrees) { return static_cast<double>(degrees) * 3.14159265358979323846 / 180.0; }
};

} // namespace kwibo::platform
