/*
 * Places items in a grid of equal cells and reports their top left corners and the size of the
 * whole content. layout() takes the largest item width and height as the cell size, asks fitting()
 * how many cells go into the padded viewport, then turns an item's index into page, row and column
 * by division and remainder. Without paging, rows run on downwards past the viewport.
 */
#include "platform/scrolling/TiledRowsLayout.h"

#include "platform/controls/KitValues.h"

#include <algorithm>
#include <cmath>

namespace kwibo::platform {

namespace {

// NaN, infinite and negative sizes become 0, so one bad item cannot spoil the shared tile size.
float finiteOrZero(float v)
{
    return std::isfinite(v) ? std::max(0.0f, v) : 0.0f;
}

// How many tiles of `tile` with `gap` between them fit in `room`; at least one.
int fitting(float room, float tile, float gap)
{
    // Zero-size tiles without a gap would divide by zero below.
    if (tile + gap <= 0.0f) {
        return 1;
    }
    // The last tile needs no gap after it, so one gap is added to the room: room 100, tile 30 and
    // gap 5 give 105 / 35 = 3. Room made negative by padding still gives 1.
    return std::max(1, static_cast<int>(std::floor((room + gap) / (tile + gap))));
}

} // namespace

void TiledRowsLayout::setGap(float horizontal, float vertical)
{
    // Both gaps must pass before either is stored, so a refused call changes nothing.
    if (KitValues::acceptLength(horizontal, "TiledRowsLayout", "horizontal gap") &&
        KitValues::acceptLength(vertical, "TiledRowsLayout", "vertical gap")) {
        horizontalGap_ = horizontal;
        verticalGap_ = vertical;
    }
}

void TiledRowsLayout::setPadding(const Insets& padding)
{
    if (KitValues::acceptInsets(padding, "TiledRowsLayout", "padding")) {
        padding_ = padding;
    }
}

LayoutResult TiledRowsLayout::layout(const std::vector<LayoutItemSize>& items, float viewportWidth,
                                     float viewportHeight) const
{
    LayoutResult r;
    const float vw = finiteOrZero(viewportWidth);
    const float vh = finiteOrZero(viewportHeight);
    float tileW = 0.0f;
    float tileH = 0.0f;
    for (const auto& item : items) {
        tileW = std::max(tileW, finiteOrZero(item.width));
        tileH = std::max(tileH, finiteOrZero(item.height));
    }
    const int columns = fitting(vw - padding_.left - padding_.right, tileW, horizontalGap_);
    const int n = static_cast<int>(items.size());
    r.positions.reserve(items.size());

    if (paging_ == Paging::Horizontal) {
        const int rows = fitting(vh - padding_.top - padding_.bottom, tileH, verticalGap_);
        const int perPage = columns * rows;
        for (int i = 0; i < n; ++i) {
            // With 3 columns and 2 rows, index 7 gives page 1 and onPage 1, so row 0, column 1.
            const int page = i / perPage;
            const int onPage = i % perPage;
            const int row = onPage / columns;
            r.positions.push_back({static_cast<float>(page) * vw + padding_.left +
                                       static_cast<float>(onPage % columns) * (tileW + horizontalGap_),
                                   padding_.top + static_cast<float>(row) * (tileH + verticalGap_)});
        }
        // Rounds up: 7 items at 6 a page give 12 / 6 = 2. An empty list still has one page.
        const int pages = std::max(1, (n + perPage - 1) / perPage);
        r.contentWidth = static_cast<float>(pages) * vw;
        r.contentHeight = vh;
        r.pageWidth = vw;
        return r;
    }

    for (int i = 0; i < n; ++i) {
        const int row = i / columns;
        r.positions.push_back({padding_.left + static_cast<float>(i % columns) * (tileW + horizontalGap_),
                               padding_.top + static_cast<float>(row) * (tileH + verticalGap_)});
    }
    const int rows = (n + columns - 1) / columns;
    // A single short row narrows the content to the tiles it has; with no items only the padding
    // remains.
    const int used = std::min(n, columns);
    r.contentWidth =
        padding_.left + padding_.right +
        (used > 0 ? static_cast<float>(used) * tileW + static_cast<float>(used - 1) * horizontalGap_ : 0.0f);
    r.contentHeight =
        padding_.top + padding_.bottom +
        (rows > 0 ? static_cast<float>(rows) * tileH + static_cast<float>(rows - 1) * verticalGap_ : 0.0f);
    return r;
}

} // namespace kwibo::platform
