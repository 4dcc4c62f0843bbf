/*
 * Averages source pixels into boxes, one per target pixel. fit() picks the target size, the
 * constructor maps source columns to target columns, addRow() accumulates alpha-weighted sums and
 * finish() divides them into pixels. finish() also empties the boxes, after which addRow() does
 * nothing.
 */
#include "platform/media/BoxDownscaler.h"

#include <algorithm>

namespace kwibo::platform {

BoxDownscaler::Size BoxDownscaler::fit(int width, int height, int side)
{
    const int longest = std::max(width, height);
    if (side <= 0 || longest <= side) {
        return {width, height};
    }
    // Rounded to the nearest pixel; the longest side comes out at `side` exactly.
    const auto shrink = [&](int length) {
        // Adding half the divisor rounds to nearest: 1000 x 333 with side 100 gives (66600 + 1000)
        // / 2000 = 33 for the height. A height of 1 would give 0, which the next line raises to 1.
        const auto scaled = (std::int64_t{length} * side * 2 + longest) / (std::int64_t{longest} * 2);
        return static_cast<int>(std::max<std::int64_t>(1, scaled));
    };
    return {shrink(width), shrink(height)};
}

BoxDownscaler::BoxDownscaler(Size source, Size target)
    : source_(source), target_(target),
      boxes_(static_cast<std::size_t>(target.width) * static_cast<std::size_t>(target.height))
{
    column_.resize(static_cast<std::size_t>(source.width));
    for (int x = 0; x < source.width; ++x) {
        // With 5 source and 2 target columns, x = 0 to 4 map to 0, 0, 0, 1, 1.
        column_[static_cast<std::size_t>(x)] =
            static_cast<int>(std::int64_t{x} * target.width / std::max(1, source.width));
    }
}

void BoxDownscaler::addRow(int y, const std::uint32_t* pixels, int count, int firstX, int stepX)
{
    if (y < 0 || y >= source_.height || boxes_.empty()) {
        return;
    }
    const auto row = static_cast<std::size_t>(std::int64_t{y} * target_.height / source_.height);
    Box* boxes = boxes_.data() + row * static_cast<std::size_t>(target_.width);
    int x = firstX;
    for (int i = 0; i < count && x < source_.width; ++i, x += stepX) {
        const std::uint32_t argb = pixels[i];
        const std::uint64_t a = argb >> 24;
        Box& box = boxes[column_[static_cast<std::size_t>(x)]];
        box.alpha += a;
        box.red += ((argb >> 16) & 0xFF) * a;
        box.green += ((argb >> 8) & 0xFF) * a;
        box.blue += (argb & 0xFF) * a;
        ++box.count;
    }
}

Bitmap BoxDownscaler::finish(bool transparent)
{
    std::vector<std::uint32_t> out(boxes_.size());
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        const Box& box = boxes_[i];
        // Such a box stays 0, fully transparent; going on would divide by zero.
        if (box.count == 0 || box.alpha == 0) {
            continue;
        }
        // Colour is divided by the alpha sum, alpha by the pixel count. One opaque red and one
        // transparent pixel keep red at 65025 / 255 = 255, while alpha becomes (255 + 1) / 2 =
        // 128.
        const auto channel = [&box](std::uint64_t sum) {
            return static_cast<std::uint32_t>((sum + box.alpha / 2) / box.alpha);
        };
        const auto alpha = static_cast<std::uint32_t>((box.alpha + box.count / 2) / box.count);
        out[i] = (alpha << 24) | (channel(box.red) << 16) | (channel(box.green) << 8) | channel(box.blue);
    }
    boxes_ = {};
    column_ = {};
    return Bitmap::fromPixels(target_.width, target_.height, std::move(out), transparent);
}

} // namespace kwibo::platform
