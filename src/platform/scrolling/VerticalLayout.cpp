/*
 * Computes a column in one pass: y runs down over the items while the widest one is remembered for
 * the content width. The viewport size plays no part.
 */
#include "platform/scrolling/VerticalLayout.h"

#include "platform/controls/KitValues.h"

#include <algorithm>
#include <cmath>

namespace kwibo::platform {

namespace {

float finiteOrZero(float v)
{
    return std::isfinite(v) ? std::max(0.0f, v) : 0.0f;
}

} // namespace

void VerticalLayout::setGap(float gap)
{
    if (KitValues::acceptLength(gap, "VerticalLayout", "gap")) {
        gap_ = gap;
    }
}

void VerticalLayout::setPadding(const Insets& padding)
{
    if (KitValues::acceptInsets(padding, "VerticalLayout", "padding")) {
        padding_ = padding;
    }
}

LayoutResult VerticalLayout::layout(const std::vector<LayoutItemSize>& items, float, float) const
{
    LayoutResult r;
    r.positions.reserve(items.size());
    float y = padding_.top;
    float widest = 0.0f;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The gap goes before each item but the first, so none trails the last one.
        if (i > 0) {
            y += gap_;
        }
        r.positions.push_back({padding_.left, y});
        // A height of NaN counts as 0; added as it is, it would spoil every later position.
        y += finiteOrZero(items[i].height);
        widest = std::max(widest, finiteOrZero(items[i].width));
    }
    r.contentWidth = std::max(0.0f, padding_.left + widest + padding_.right);
    r.contentHeight = std::max(0.0f, y + padding_.bottom);
    return r;
}

} // namespace kwibo::platform
