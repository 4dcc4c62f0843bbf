#pragma once

#include "platform/display/Bitmap.h"

#include <cstdint>
#include <vector>

namespace kwibo::platform {

// Shrinks an image while it is being decoded, so that its full-size pixels
// never exist: each source pixel is added once, in any order, to the one
// target pixel whose box covers it, and each target pixel is the average of
// its box. Colours are weighted by their alpha, so transparent pixels leave
// no dark fringe. Its memory is the target's alone.
class BoxDownscaler {
public:
    struct Size {
        int width;
        int height;
    };

    // The size of `width` x `height` shrunk to fit within `side` x `side`,
    // its shape kept (each side at least 1); the size itself when it already
    // fits or `side` is not positive.
    static Size fit(int width, int height, int side);

    // Both sizes positive, the target no larger than the source.
    BoxDownscaler(Size source, Size target);

    // `count` ARGB pixels of source row `y`, at x = firstX, firstX + stepX, ...
    void addRow(int y, const std::uint32_t* pixels, int count, int firstX = 0, int stepX = 1);
    // The averaged target; the accumulated sums are freed.
    Bitmap finish(bool transparent);

    Size target() const { return target_; }

private:
    struct Box {
        std::uint64_t alpha = 0;
        // Each channel times its alpha.
        std::uint64_t red = 0;
        std::uint64_t green = 0;
        std::uint64_t blue = 0;
        std::uint32_t count = 0;
    };

    Size source_;
    Size target_;
    // The target column of every source column.
    std::vector<int> column_;
    std::vector<Box> boxes_;
};

} // namespace kwibo::platform
