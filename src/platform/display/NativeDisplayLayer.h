#pragma once

#include "platform/display/NativeDisplayObject.h"

#include <concepts>
#include <memory>
#include <vector>

namespace kwibo::platform {

class RenderContext;

// The layer drawn above the whole display list, in window pixels (the
// splash lives here). It owns what is added to it.
class NativeDisplayLayer {
public:
    NativeDisplayLayer() = default;
    NativeDisplayLayer(const NativeDisplayLayer&) = delete;
    NativeDisplayLayer& operator=(const NativeDisplayLayer&) = delete;
    ~NativeDisplayLayer();

    template <typename T>
    requires std::derived_from<T, NativeDisplayObject> T* addChild(std::unique_ptr<T> child)
    {
        T* raw = child.get();
        insert(std::move(child));
        return raw;
    }
    // Removes and destroys it (deferred while a dispatch or tween callback runs).
    // False when it is not on this layer.
    bool removeChild(NativeDisplayObject* child);
    int numChildren() const { return static_cast<int>(children_.size()); }
    NativeDisplayObject* childAt(int index) const;
    bool contains(const NativeDisplayObject* child) const;

    bool requiresRedraw() const { return dirty_; }
    void requestRedraw() { dirty_ = true; }
    void clearRedraw() { dirty_ = false; }

    void render(RenderContext& context);

private:
    void insert(std::unique_ptr<NativeDisplayObject> child);

    std::vector<std::unique_ptr<NativeDisplayObject>> children_;
    bool dirty_ = false;
};

} // namespace kwibo::platform
