#pragma once

#include "platform/controls/Insets.h"

namespace kwibo::platform {

// The kit's pop-up bubble. For now only its stage padding exists: the
// points a callout keeps from each stage edge. Each control that opens a
// callout owns one (the theme sets its padding when it styles the control).
class Callout {
public:
    static constexpr float kDefaultStagePadding = 16.0f;

    const Insets& stagePadding() const { return stagePadding_; }
    // Negative or not finite values are refused (debug line). Returns
    // whether the value was taken.
    bool setStagePadding(float all) { return setStagePadding(Insets::all(all)); }
    bool setStagePadding(const Insets& padding);

private:
    Insets stagePadding_ = Insets::all(kDefaultStagePadding);
};

} // namespace kwibo::platform
