#pragma once

#include <algorithm>

namespace kwibo::platform {

// An axis-aligned rectangle; width and height are never negative in the
// rectangles this module hands out.
struct Rectangle {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float left() const { return x; }
    float top() const { return y; }
    float right() const { return x + width; }
    float bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0.0f || height <= 0.0f; }

    // Half-open: the right and bottom edges belong to the neighbour.
    bool contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }

    Rectangle united(const Rectangle& o) const
    {
        const float l = std::min(x, o.x);
        const float t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }

    Rectangle intersection(const Rectangle& o) const
    {
        const float l = std::max(x, o.x);
        const float t = std::max(y, o.y);
        const float r = std::min(right(), o.right());
        const float b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) {
            return {};
        }
        return {l, t, r - l, b - t};
    }

    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

} // namespace kwibo::platform
