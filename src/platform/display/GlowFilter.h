#pragma once

#include "platform/display/FragmentFilter.h"

namespace kwibo::platform {

// A soft halo of one colour around the object's silhouette.
class GlowFilter : public FragmentFilter {
public:
    explicit GlowFilter(std::uint32_t color = 0xFFFF00, float alpha = 1.0f, float blur = 4.0f, float strength = 2.0f)
        : FragmentFilter(color, alpha, blur, strength, 0.0f, 0.0f)
    {}
};

} // namespace kwibo::platform
