#pragma once

#include "platform/display/Point.h"

#include <vector>

namespace kwibo::platform {

// Where a layout puts the items of a scroller and how big the content is.
struct LayoutResult {
    std::vector<Point> positions;
    float contentWidth = 0.0f;
    float contentHeight = 0.0f;
    // The page size paging snaps to per axis, 0 for none.
    float pageWidth = 0.0f;
    float pageHeight = 0.0f;
};

struct LayoutItemSize {
    float width = 0.0f;
    float height = 0.0f;
};

// Places items of given sizes in a viewport: a pure function of its input,
// so a layout can be tested without any display object.
class Layout {
public:
    virtual ~Layout() = default;
    virtual LayoutResult layout(const std::vector<LayoutItemSize>& items, float viewportWidth,
                                float viewportHeight) const = 0;
};

} // namespace kwibo::platform
