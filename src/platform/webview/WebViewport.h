#pragma once

namespace kwibo::platform {

// Where a web view lies, in screen pixels. Fractions are allowed (a bar of
// 55 points at a scale of 1.5 ends at 82.5 pixels); the window system gets
// whole pixels from pixels().
struct WebViewport {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    // Whole pixels, each edge rounded half up on its own, so two views that
    // meet at 82.5 still meet and a view ending at the screen's edge still
    // ends there: y 82.5 with height 717.5 becomes y 83, height 717.
    struct Pixels {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;

        bool empty() const { return width <= 0 || height <= 0; }
        bool operator==(const Pixels&) const = default;
    };

    // Edges are clamped to what X11's 16-bit coordinates can hold.
    Pixels pixels() const;
    // Finite, with no negative size.
    bool valid() const;

    bool operator==(const WebViewport&) const = default;
};

} // namespace kwibo::platform
