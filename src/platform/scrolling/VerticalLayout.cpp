#include "platform/scrolling/VerticalLayout.h"

#include "platform/debug/DebugConsole.h"

#include <algorithm>
#include <cmath>

namespace kwibo::platform {

namespace {

float finiteOrZero(float v)
{
    return std::isfinite(v) ? std::max(0.0f, v) : 0.0f;
}

bool acceptable(float v)
{
    if (std::isfinite(v)) {
        return true;
    }
    DebugConsole::line("VerticalLayout: refused a gap or padding that is not finite");
    return false;
}

} // namespace

void VerticalLayout::setGap(float gap)
{
    if (acceptable(gap)) {
        gap_ = gap;
    }
}

void VerticalLayout::setPadding(float top, float right, float bottom, float left)
{
    if (acceptable(top) && acceptable(right) && acceptable(bottom) && acceptable(left)) {
        paddingTop_ = top;
        paddingRight_ = right;
        paddingBottom_ = bottom;
        paddingLeft_ = left;
    }
}

LayoutResult VerticalLayout::layout(const std::vector<LayoutItemSize>& items, float, float) const
{
    LayoutResult r;
    r.positions.reserve(items.size());
    float y = paddingTop_;
    float widest = 0.0f;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            y += gap_;
        }
        r.positions.push_back({paddingLeft_, y});
        y += finiteOrZero(items[i].height);
        widest = std::max(widest, finiteOrZero(items[i].width));
    }
    r.contentWidth = std::max(0.0f, paddingLeft_ + widest + paddingRight_);
    r.contentHeight = std::max(0.0f, y + paddingBottom_);
    return r;
}

} // namespace kwibo::platform
