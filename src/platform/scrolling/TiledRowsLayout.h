#pragma once

#include "platform/scrolling/Layout.h"

namespace kwibo::platform {

// Tiles of one size (the largest item's) in rows from the top left, as many
// to a row as fit the viewport's width.
//
// With horizontal paging the viewport is one page: it takes as many rows
// and columns as fit (at least one tile), and the next tiles go on the next
// page to the right, each page laid out from its own top left. The content
// is then a whole number of viewport widths wide and pages snap to it.
class TiledRowsLayout : public Layout {
public:
    enum class Paging { None, Horizontal };

    void setPaging(Paging paging) { paging_ = paging; }
    Paging paging() const { return paging_; }
    void setGap(float horizontal, float vertical);
    void setPadding(float top, float right, float bottom, float left);

    LayoutResult layout(const std::vector<LayoutItemSize>& items, float viewportWidth,
                        float viewportHeight) const override;

private:
    Paging paging_ = Paging::None;
    float horizontalGap_ = 0.0f;
    float verticalGap_ = 0.0f;
    float paddingTop_ = 0.0f;
    float paddingRight_ = 0.0f;
    float paddingBottom_ = 0.0f;
    float paddingLeft_ = 0.0f;
};

} // namespace kwibo::platform
