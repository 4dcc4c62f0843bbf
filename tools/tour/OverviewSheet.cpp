/*
 * Collects frames as thumbnails and lays them out in a grid for one PNG. add() shrinks each frame
 * at once, so full-size frames are not kept; compose() builds the sheet anew from the thumbnails
 * on each call, and write() saves it.
 */
#include "tour/OverviewSheet.h"

#include "harness/HeadlessHarness.h"

#include <algorithm>
#include <cstdint>

namespace kwibo::tour {

using platform::Bitmap;

Bitmap OverviewSheet::shrink(const Bitmap& frame, int height)
{
    if (frame.isEmpty() || height <= 0 || height >= frame.height()) {
        return frame;
    }
    // Keeps the proportions, rounded down: 1536x2048 at height 480 becomes 360 wide. The product
    // is taken in 64 bits against overflow, and a very narrow frame still gets one column.
    const int width = std::max(1, static_cast<int>(static_cast<std::int64_t>(frame.width()) * height / frame.height()));
    Bitmap out(width, height, false, kGround);
    for (int y = 0; y < height; ++y) {
        const int y0 = static_cast<int>(static_cast<std::int64_t>(y) * frame.height() / height);
        // Each row's range ends where the next begins, so no source row is skipped or counted
        // twice: from 1136 rows to 480, row 2 averages rows 4 to 6. At least one row is always
        // taken, which keeps n above zero.
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<std::int64_t>(y + 1) * frame.height() / height));
        for (int x = 0; x < width; ++x) {
            const int x0 = static_cast<int>(static_cast<std::int64_t>(x) * frame.width() / width);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<std::int64_t>(x + 1) * frame.width() / width));
            std::uint64_t r = 0;
            std::uint64_t g = 0;
            std::uint64_t b = 0;
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint32_t p = frame.getPixel32(sx, sy);
                    r += (p >> 16) & 0xFF;
                    g += (p >> 8) & 0xFF;
                    b += p & 0xFF;
                }
            }
            const auto n = static_cast<std::uint64_t>(x1 - x0) * static_cast<std::uint64_t>(y1 - y0);
            out.setPixel32(x, y,
                           0xFF000000u | static_cast<std::uint32_t>(r / n) << 16 |
                               static_cast<std::uint32_t>(g / n) << 8 | static_cast<std::uint32_t>(b / n));
        }
    }
    return out;
}

void OverviewSheet::add(const Bitmap& frame)
{
    if (!frame.isEmpty()) {
        thumbs_.push_back(shrink(frame, kThumbHeight));
    }
}

Bitmap OverviewSheet::compose() const
{
    if (thumbs_.empty()) {
        return {};
    }
    int cellWidth = 0;
    int cellHeight = 0;
    for (const auto& t : thumbs_) {
        cellWidth = std::max(cellWidth, t.width());
        cellHeight = std::max(cellHeight, t.height());
    }
    const int count = static_cast<int>(thumbs_.size());
    // Fewer than eight thumbnails make a narrower sheet. Rows round up: 20 thumbnails take 3.
    const int columns = std::min(kColumns, count);
    const int rows = (count + columns - 1) / columns;
    Bitmap sheet(kGap + columns * (cellWidth + kGap), kGap + rows * (cellHeight + kGap), false, kGround);
    for (int i = 0; i < count; ++i) {
        const Bitmap& t = thumbs_[static_cast<std::size_t>(i)];
        // With cells 270 by 480, thumbnail 9 lands in column 1 of row 1, at (302, 512).
        const int left = kGap + (i % columns) * (cellWidth + kGap);
        const int top = kGap + (i / columns) * (cellHeight + kGap);
        for (int y = 0; y < t.height(); ++y) {
            for (int x = 0; x < t.width(); ++x) {
                // Forces full opacity, since shrink() returns small frames with their alpha
                // unchanged.
                sheet.setPixel32(left + x, top + y, t.getPixel32(x, y) | 0xFF000000u);
            }
        }
    }
    return sheet;
}

std::string OverviewSheet::write(const std::string& path) const
{
    const Bitmap sheet = compose();
    if (sheet.isEmpty()) {
        return "no frame for " + path;
    }
    return platform::HeadlessHarness::writePng(sheet, path);
}

} // namespace kwibo::tour
