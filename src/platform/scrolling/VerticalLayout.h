#pragma once

#include "platform/controls/Insets.h"
#include "platform/scrolling/Layout.h"

namespace kwibo::platform {

// Stacks items from the top, left-aligned, one under the other. Gap and
// paddings are 0 unless set: rows edge to edge.
class VerticalLayout : public Layout {
public:
    // Lengths: negative or not finite values are refused (KitValues).
    void setGap(float gap);
    float gap() const { return gap_; }
    void setPadding(const Insets& padding);
    const Insets& padding() const { return padding_; }

    LayoutResult layout(const std::vector<LayoutItemSize>& items, float viewportWidth,
                        float viewportHeight) const override;

private:
    float gap_ = 0.0f;
    Insets padding_;
};

} // namespace kwibo::platform
