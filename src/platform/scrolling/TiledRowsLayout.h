#pragma once

#include "platform/controls/Insets.h"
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
    // Lengths: negative or not finite values are refused (KitValues).
    void setGap(float horizontal, float vertical);
    float horizontalGap() const { return horizontalGap_; }
    float verticalGap() const { return verticalGap_; }
    void setPadding(const Insets& padding);
    const Insets& padding() const { return padding_; }

    LayoutResult layout(const std::vector<LayoutItemSize>& items, float viewportWidth,
                        float viewportHeight) const override;

private:
    Paging paging_ = Paging::None;
    float horizontalGap_ = 0.0f;
    float verticalGap_ = 0.0f;
    Insets padding_;
};

} // namespace kwibo::platform
