#pragma once

namespace kwibo::platform {

// The kit's pop-up bubble. For now only its stage padding exists: the
// points a callout keeps from each stage edge. Each control that opens a
// callout owns one (the theme sets its padding when it styles the control).
class Callout {
public:
    static constexpr float kDefaultStagePadding = 16.0f;

    float stagePaddingTop() const { return top_; }
    float stagePaddingRight() const { return right_; }
    float stagePaddingBottom() const { return bottom_; }
    float stagePaddingLeft() const { return left_; }
    // Negative or not finite values are refused (debug line). Returns
    // whether the value was taken.
    bool setStagePadding(float all);
    bool setStagePadding(float top, float right, float bottom, float left);

private:
    float top_ = kDefaultStagePadding;
    float right_ = kDefaultStagePadding;
    float bottom_ = kDefaultStagePadding;
    float left_ = kDefaultStagePadding;
};

} // namespace kwibo::platform
