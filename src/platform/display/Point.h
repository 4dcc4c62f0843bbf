/*
 * Holds a pair of float coordinates, (0, 0) by default, compared exactly.
 */
#pragma once

namespace kwibo::platform {

struct Point {
    float x = 0.0f;
    float y = 0.0f;

    friend bool operator==(const Point&, const Point&) = default;
};

} // namespace kwibo::platform
