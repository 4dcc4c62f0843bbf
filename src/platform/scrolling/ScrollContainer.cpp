/*
 * Keeps the app's display objects inside the scrolling viewport and places them with an optional
 * layout. Child operations act on viewPort() and mark the layout invalid when a child is added,
 * reordered or removed. Scroller::draw() later calls layoutContent(), which measures the children,
 * moves them and returns the extent that sets the scroll range. The measured sizes stay in
 * laidOutSizes_, where contentChanged() compares them at render to notice children that resized on
 * their own.
 */
#include "platform/scrolling/ScrollContainer.h"

#include "platform/controls/Control.h"

#include <algorithm>

namespace kwibo::platform {

ScrollContainer::ScrollContainer() = default;
ScrollContainer::~ScrollContainer() = default;

void ScrollContainer::setLayout(std::unique_ptr<Layout> layout)
{
    layout_ = std::move(layout);
    invalidate(kInvalidateLayout);
}

void ScrollContainer::contentAdded(DisplayObject* child)
{
    if (child != nullptr) {
        invalidate(kInvalidateLayout);
    }
}

DisplayObject* ScrollContainer::addChildAt(DisplayObject& child, int index)
{
    DisplayObject* moved = viewPort().addChildAt(child, index);
    contentAdded(moved);
    return moved;
}

std::unique_ptr<DisplayObject> ScrollContainer::removeChildAt(int index)
{
    auto removed = viewPort().removeChildAt(index);
    if (removed) {
        invalidate(kInvalidateLayout);
    }
    return removed;
}

void ScrollContainer::setChildIndex(DisplayObject* child, int index)
{
    // Layout positions are matched to children by index, so a new order needs a new layout.
    viewPort().setChildIndex(child, index);
    invalidate(kInvalidateLayout);
}

std::unique_ptr<DisplayObject> ScrollContainer::removeChild(DisplayObject* child)
{
    auto removed = viewPort().removeChild(child);
    if (removed) {
        invalidate(kInvalidateLayout);
    }
    return removed;
}

void ScrollContainer::disposeChild(DisplayObject* child)
{
    if (viewPort().childIndex(child) >= 0) {
        viewPort().disposeChild(child);
        invalidate(kInvalidateLayout);
    }
}

void ScrollContainer::disposeChildren()
{
    viewPort().disposeChildren();
    invalidate(kInvalidateLayout);
}

std::vector<LayoutItemSize> ScrollContainer::measureChildren() const
{
    std::vector<LayoutItemSize> sizes;
    const int n = viewPort().numChildren();
    sizes.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        DisplayObject* child = viewPort().childAt(i);
        // A control may still have invalidated parts; validating it first lets the layout see its
        // settled size.
        if (auto* control = dynamic_cast<Control*>(child)) {
            control->validate();
        }
        sizes.push_back({child->width(), child->height()});
    }
    return sizes;
}

Scroller::Extent ScrollContainer::layoutContent(float viewportWidth, float viewportHeight)
{
    laidOutSizes_ = measureChildren();
    Extent e;
    if (!layout_) {
        // No layout: children stay where they were put.
        for (int i = 0; i < viewPort().numChildren(); ++i) {
            // The extent starts at 0, so it runs from the origin to the farthest edge: children
            // ending at 80 and 120 give 120. Page sizes stay 0, which makes draw() use the
            // viewport as the page.
            const Rectangle b = viewPort().childAt(i)->bounds();
            e.width = std::max(e.width, b.right());
            e.height = std::max(e.height, b.bottom());
        }
        return e;
    }
    const LayoutResult r = layout_->layout(laidOutSizes_, viewportWidth, viewportHeight);
    for (int i = 0; i < viewPort().numChildren() && i < static_cast<int>(r.positions.size()); ++i) {
        DisplayObject* child = viewPort().childAt(i);
        const Point p = r.positions[static_cast<std::size_t>(i)];
        // The layout places the bounds; an object whose content starts away
        // from its origin (a pivot) keeps that offset.
        const Rectangle b = child->bounds();
        // With x = 50 and bounds starting at 40 the offset is 10; a layout position of 100 sets x
        // to 110, so the bounds start at 100.
        child->setPosition(p.x + (child->x() - b.x), p.y + (child->y() - b.y));
    }
    e.width = r.contentWidth;
    e.height = r.contentHeight;
    e.pageWidth = r.pageWidth;
    e.pageHeight = r.pageHeight;
    return e;
}

bool ScrollContainer::contentChanged() const
{
    const int n = viewPort().numChildren();
    if (static_cast<std::size_t>(n) != laidOutSizes_.size()) {
        return true;
    }
    for (int i = 0; i < n; ++i) {
        const DisplayObject* child = viewPort().childAt(i);
        const LayoutItemSize& was = laidOutSizes_[static_cast<std::size_t>(i)];
        // Exact comparison works because both sides come from the same width() and height() reads,
        // with no arithmetic between.
        if (child->width() != was.width || child->height() != was.height) {
            return true;
        }
    }
    return false;
}

} // namespace kwibo::platform
