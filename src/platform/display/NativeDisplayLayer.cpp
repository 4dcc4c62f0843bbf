/*
 * Keeps an owned list of native objects, draws them in order and tracks whether a redraw is due.
 * Each child points back to its layer while it is on it, which is how a changed property reaches
 * the dirty flag.
 */
#include "platform/display/NativeDisplayLayer.h"

#include "platform/time/DeferredDestruction.h"

#include <algorithm>

namespace kwibo::platform {

NativeDisplayLayer::~NativeDisplayLayer()
{
    // Children are cut loose before the vector destroys them, so none can call back into a layer
    // that is going away.
    for (auto& c : children_) {
        c->layer_ = nullptr;
    }
}

void NativeDisplayLayer::insert(std::unique_ptr<NativeDisplayObject> child)
{
    if (!child) {
        return;
    }
    child->layer_ = this;
    children_.push_back(std::move(child));
    dirty_ = true;
}

bool NativeDisplayLayer::removeChild(NativeDisplayObject* child)
{
    auto it = std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
    if (it == children_.end()) {
        return false;
    }
    auto owned = std::move(*it);
    children_.erase(it);
    // Detached before the destruction, which may be deferred: until then, changes to the object no
    // longer mark this layer.
    owned->layer_ = nullptr;
    dirty_ = true;
    DeferredDestruction::destroy(std::move(owned));
    return true;
}

NativeDisplayObject* NativeDisplayLayer::childAt(int index) const
{
    if (index < 0 || index >= numChildren()) {
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)].get();
}

bool NativeDisplayLayer::contains(const NativeDisplayObject* child) const
{
    return std::any_of(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
}

void NativeDisplayLayer::render(RenderContext& context)
{
    // Insertion order is the stacking order, so the child added last ends up on top.
    for (auto& c : children_) {
        if (c->visible() && c->alpha() > 0.0f) {
            c->draw(context);
        }
    }
    dirty_ = false;
}

} // namespace kwibo::platform
