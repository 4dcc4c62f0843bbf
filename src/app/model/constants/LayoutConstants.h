#pragma once

namespace kwibo {

// The navigation bar's height in stage points. Start-up replaces the design
// value 50 with its scaled height; screens below the bar sit at this y.
class LayoutConstants {
public:
    static int navBarSize() { return _navBarSize; }
    static void setNavBarSize(int value) { _navBarSize = value; }

private:
    static inline int _navBarSize = 50;
};

} // namespace kwibo
