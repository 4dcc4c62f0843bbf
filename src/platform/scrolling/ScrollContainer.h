#pragma once

#include "platform/scrolling/Layout.h"
#include "platform/scrolling/Scroller.h"

#include <concepts>
#include <memory>
#include <utility>
#include <vector>

namespace kwibo::platform {

// A scroller over display objects of the app's own, placed by a layout
// (VerticalLayout, TiledRowsLayout; none leaves them where they are).
//
// The child operations below work on the scrolled content: call them on a
// ScrollContainer (the container's own children, through a
// DisplayObjectContainer reference, are its internals).
class ScrollContainer : public Scroller {
public:
    ScrollContainer();
    ~ScrollContainer() override;

    void setLayout(std::unique_ptr<Layout> layout);
    const Layout* layout() const { return layout_.get(); }

    template <typename T>
    requires std::derived_from<T, DisplayObject> T* addChild(std::unique_ptr<T> child)
    {
        return addChildAt(std::move(child), numChildren());
    }
    // Index 0 is the bottom; out-of-range indexes are clamped with a debug line.
    template <typename T>
    requires std::derived_from<T, DisplayObject> T* addChildAt(std::unique_ptr<T> child, int index)
    {
        T* raw = viewPort().addChildAt(std::move(child), index);
        contentAdded(raw);
        return raw;
    }
    template <typename T, typename... Args>
    requires std::derived_from<T, DisplayObject> T* emplaceChild(Args&&... args)
    {
        return addChild(std::make_unique<T>(std::forward<Args>(args)...));
    }
    // Moves an object another container holds (or this one's) here.
    DisplayObject* addChild(DisplayObject& child) { return addChildAt(child, numChildren()); }
    DisplayObject* addChildAt(DisplayObject& child, int index);
    // Takes a child out; the caller owns it. Null when it is not a child.
    [[nodiscard]] std::unique_ptr<DisplayObject> removeChild(DisplayObject* child);
    [[nodiscard]] std::unique_ptr<DisplayObject> removeChildAt(int index);
    // Removes, disposes and destroys.
    void disposeChild(DisplayObject* child);
    void disposeChildAt(int index) { disposeChild(childAt(index)); }
    void disposeChildren();
    void setChildIndex(DisplayObject* child, int index);

    int numChildren() const { return viewPort().numChildren(); }
    DisplayObject* childAt(int index) const { return viewPort().childAt(index); }
    int childIndex(const DisplayObject* child) const { return viewPort().childIndex(child); }

protected:
    Extent layoutContent(float viewportWidth, float viewportHeight) override;
    bool contentChanged() const override;

private:
    void contentAdded(DisplayObject* child);
    std::vector<LayoutItemSize> measureChildren() const;

    std::unique_ptr<Layout> layout_;
    std::vector<LayoutItemSize> laidOutSizes_;
};

} // namespace kwibo::platform
