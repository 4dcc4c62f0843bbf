#pragma once

#include "platform/display/Rectangle.h"

namespace kwibo::platform {

// The own width and height of a display object that is sized instead of
// scaled. A size that is negative or not finite becomes 0; Logged says so
// in a debug line, Silent does not.
class BoxSize {
public:
    enum class Refusal { Logged, Silent };

    BoxSize(float width, float height, Refusal refusal);

    float width() const { return width_; }
    float height() const { return height_; }
    Rectangle bounds() const { return {0, 0, width_, height_}; }

    // True when the size changed, so the owner redraws.
    [[nodiscard]] bool set(float width, float height);
    [[nodiscard]] bool setWidth(float value) { return set(value, height_); }
    [[nodiscard]] bool setHeight(float value) { return set(width_, value); }

private:
    float accept(float value) const;

    Refusal refusal_;
    float width_;
    float height_;
};

} // namespace kwibo::platform
