#pragma once

#include "platform/scrolling/Layout.h"

namespace kwibo::platform {

// Stacks items from the top, left-aligned, one under the other. Gap and
// paddings are 0 unless set: rows edge to edge.
class VerticalLayout : public Layout {
public:
    void setGap(float gap);
    void setPadding(float top, float right, float bottom, float left);
    float gap() const { return gap_; }

    LayoutResult layout(const std::vector<LayoutItemSize>& items, float viewportWidth,
                        float viewportHeight) const override;

private:
    float gap_ = 0.0f;
    float paddingTop_ = 0.0f;
    float paddingRight_ = 0.0f;
    float paddingBottom_ = 0.0f;
    float paddingLeft_ = 0.0f;
};

} // namespace kwibo::platform
