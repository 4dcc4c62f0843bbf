/*
 * Builds, inverts and applies the 2D affine transforms that place display objects. forObject folds
 * position, scale, rotation and pivot into one matrix, relying on sinCos for exact quarter turns.
 * inverse undoes a matrix where that is possible, and the rectangle transform runs corners through
 * the point overload in the header.
 */
#include "platform/display/Matrix.h"

#include <algorithm>
#include <cmath>

namespace kwibo::platform {

namespace {

// Exact sine and cosine for multiples of 90 degrees, so that turned edges
// land on whole pixels.
void sinCos(float degrees, float& s, float& c)
{
    // fmod keeps the sign of its input, so a negative remainder is moved up a full turn: -90
    // becomes 270 and meets its exact case below.
    const double turns = std::fmod(static_cast<double>(degrees), 360.0);
    const double normal = turns < 0 ? turns + 360.0 : turns;
    if (normal == 0.0) {
        s = 0.0f;
        c = 1.0f;
    } else if (normal == 90.0) {
        s = 1.0f;
        c = 0.0f;
    } else if (normal == 180.0) {
        s = 0.0f;
        c = -1.0f;
    } else if (normal == 270.0) {
        s = -1.0f;
        c = 0.0f;
    } else {
        const double rad = normal * 3.14159265358979323846 / 180.0;
        s = static_cast<float>(std::sin(rad));
        c = static_cast<float>(std::cos(rad));
    }
}

} // namespace

Matrix Matrix::forObject(float x, float y, float scaleX, float scaleY, float rotationDegrees, float pivotX,
                         float pivotY)
{
    Matrix m;
    if (rotationDegrees == 0.0f) {
        m.a = scaleX;
        m.d = scaleY;
    } else {
        float s = 0.0f;
        float co = 1.0f;
        sinCos(rotationDegrees, s, co);
        m.a = co * scaleX;
        m.b = s * scaleX;
        m.c = -s * scaleY;
        m.d = co * scaleY;
    }
    // Chosen so that the pivot lands on (x, y). At (100, 50) with scales of 2, 90 degrees and
    // pivot (10, 0), b is 2, so ty is 50 - 20 = 30.
    m.tx = x - (m.a * pivotX + m.c * pivotY);
    m.ty = y - (m.b * pivotX + m.d * pivotY);
    return m;
}

std::optional<Matrix> Matrix::inverse() const
{
    const double det = static_cast<double>(a) * d - static_cast<double>(b) * c;
    // The finite check also turns away NaN or infinity in a to d.
    if (det == 0.0 || !std::isfinite(det)) {
        return std::nullopt;
    }
    const double ia = d / det;
    const double ib = -b / det;
    const double ic = -c / det;
    const double id = a / det;
    return Matrix{static_cast<float>(ia),
                  static_cast<float>(ib),
                  static_cast<float>(ic),
                  static_cast<float>(id),
                  static_cast<float>(-(ia * tx + ic * ty)),
                  static_cast<float>(-(ib * tx + id * ty))};
}

Rectangle Matrix::transform(const Rectangle& r) const
{
    // A turn or a negative scale can make any corner the extreme, so all four count.
    const Point p[4] = {transform(Point{r.x, r.y}), transform(Point{r.right(), r.y}), transform(Point{r.x, r.bottom()}),
                        transform(Point{r.right(), r.bottom()})};
    float minX = p[0].x;
    float maxX = p[0].x;
    float minY = p[0].y;
    float maxY = p[0].y;
    for (const auto& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace kwibo::platform
