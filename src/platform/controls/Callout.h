#pragma once

#include "platform/controls/Insets.h"

namespace kwibo::platform {

// The kit's pop-up bubble. For now only its stage padding exists: the
// points a callout keeps from each stage edge, set by the theme.
class Callout {
public:
    static constexpr float kDefaultStagePadding = 16.0f;

    static const Insets& stagePadding() { return stagePadding_; }
    // Negative or not finite values are refused (debug line). Returns
    // whether the value was taken.
    static bool setStagePadding(float all) { return setStagePadding(Insets::all(all)); }
    static bool setStagePadding(const Insets& padding);

private:
    static inline Insets stagePadding_ = Insets::all(kDefaultStagePadding);
};

} // namespace kwibo::platform
