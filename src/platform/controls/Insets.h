#pragma once

namespace kwibo::platform {

// Space kept inside the four edges of a rectangle, in points: a control's
// or a layout's padding, the callout's distance from the stage edges.
struct Insets {
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;

    static constexpr Insets all(float value) { return {value, value, value, value}; }

    constexpr float horizontal() const { return left + right; }
    constexpr float vertical() const { return top + bottom; }

    bool operator==(const Insets&) const = default;
};

} // namespace kwibo::platform
