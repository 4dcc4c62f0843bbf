#pragma once

#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

#include <optional>

namespace kwibo::platform {

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    // A display object's local-to-parent transform: about the pivot, scale,
    // then turn clockwise (y points down) by `rotationDegrees`, then move to
    // (x, y). Quarter turns are exact.
    static Matrix forObject(float x, float y, float scaleX, float scaleY, float rotationDegrees, float pivotX,
                            float pivotY);
    static Matrix translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

    // This transform followed by `next` (inline: once per object drawn).
    Matrix then(const Matrix& n) const
    {
        return {a * n.a + b * n.c, a * n.b + b * n.d,          c * n.a + d * n.c,
                c * n.b + d * n.d, tx * n.a + ty * n.c + n.tx, tx * n.b + ty * n.d + n.ty};
    }
    // nullopt when the transform squashes the plane (a scale of 0).
    std::optional<Matrix> inverse() const;

    Point transform(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The axis-aligned bounds of the transformed rectangle.
    Rectangle transform(const Rectangle& r) const;

    friend bool operator==(const Matrix&, const Matrix&) = default;
};

} // namespace kwibo::platform
