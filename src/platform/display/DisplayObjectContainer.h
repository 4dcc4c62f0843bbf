#pragma once

#include "platform/display/DisplayObject.h"

#include <concepts>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace kwibo::platform {

// A display object that holds others, drawn in order (the last on top).
//
// Adding: addChild(std::make_unique<...>()) for a new object; addChild(obj)
// for one that a container already holds moves it (to the top when it is
// already here, without events). An object no container holds can only come
// as a unique_ptr: nobody else's ownership is ever taken over.
//
// Events, synchronously inside the call: "added" (bubbling) on the child,
// then, when this container is on the stage, for each object of the child's
// subtree, container before children: the stage's objectAdded signal and
// "addedToStage". Removal: "removed" (bubbling), then for each object,
// children before their container: the stage's objectRemoved signal and
// "removedFromStage", while the object is still attached and alive.
class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer();
    ~DisplayObjectContainer() override;

    template <typename T>
    requires std::derived_from<T, DisplayObject> T* addChild(std::unique_ptr<T> child)
    {
        T* raw = child.get();
        return insertChild(std::move(child), numChildren()) ? raw : nullptr;
    }
    template <typename T>
    requires std::derived_from<T, DisplayObject> T* addChildAt(std::unique_ptr<T> child, int index)
    {
        T* raw = child.get();
        return insertChild(std::move(child), index) ? raw : nullptr;
    }
    // Makes and adds in one step: auto* q = box.emplaceChild<Quad>(10, 10, 0xFF0000);
    template <typename T, typename... Args>
    requires std::derived_from<T, DisplayObject> T* emplaceChild(Args&&... args)
    {
        return addChild(std::make_unique<T>(std::forward<Args>(args)...));
    }
    // Moves an object some container holds (this one or another).
    DisplayObject* addChild(DisplayObject& child);
    DisplayObject* addChildAt(DisplayObject& child, int index);

    // Takes a child out; the caller owns it. Null when it is not a child.
    template <typename T>
    requires std::derived_from<T, DisplayObject>
    [[nodiscard]] std::unique_ptr<T> removeChild(T* child)
    {
        auto removed = detach(child);
        return std::unique_ptr<T>(static_cast<T*>(removed.release()));
    }
    [[nodiscard]] std::unique_ptr<DisplayObject> removeChildAt(int index);
    // Removes, disposes and destroys (deferred while a dispatch runs).
    void disposeChild(DisplayObject* child);
    void disposeChildAt(int index);
    void disposeChildren();

    int numChildren() const { return static_cast<int>(children_.size()); }
    // Null when out of range.
    DisplayObject* childAt(int index) const;
    // -1 when not a child.
    int childIndex(const DisplayObject* child) const;
    void setChildIndex(DisplayObject* child, int index);
    DisplayObject* childByName(std::string_view name) const;
    // Whether `object` is this container or lies below it.
    bool contains(const DisplayObject* object) const;

    // Children are drawn and hit only inside this rectangle (this
    // container's own points, axis-aligned in its space); nullopt for none.
    // Bounds are cut to it too.
    void setClipRect(std::optional<Rectangle> clip);
    const std::optional<Rectangle>& clipRect() const { return clipRect_; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(Point local) override;
    void render(RenderSupport& support) override;
    void dispose() override;

protected:
    // Draws the children in order (render() of the container itself).
    void renderChildren(RenderSupport& support);

private:
    friend class Stage;

    bool insertChild(std::unique_ptr<DisplayObject> child, int index);
    void renderChildrenUnclipped(RenderSupport& support);
    std::unique_ptr<DisplayObject> detach(DisplayObject* child);

    std::vector<std::unique_ptr<DisplayObject>> children_;
    std::optional<Rectangle> clipRect_;
};

} // namespace kwibo::platform
