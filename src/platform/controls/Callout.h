#pragma once

namespace kwibo::platform {

// The kit's pop-up bubble. For now only its stage padding exists: the
// points a callout keeps from each stage edge, set by the theme.
class Callout {
public:
    static constexpr float kDefaultStagePadding = 16.0f;

    static float stagePaddingTop() { return top_; }
    static float stagePaddingRight() { return right_; }
    static float stagePaddingBottom() { return bottom_; }
    static float stagePaddingLeft() { return left_; }
    // Negative or not finite values are refused (debug line). Returns
    // whether the value was taken.
    static bool setStagePadding(float all);
    static bool setStagePadding(float top, float right, float bottom, float left);

private:
    static inline float top_ = kDefaultStagePadding;
    static inline float right_ = kDefaultStagePadding;
    static inline float bottom_ = kDefaultStagePadding;
    static inline float left_ = kDefaultStagePadding;
};

} // namespace kwibo::platform
