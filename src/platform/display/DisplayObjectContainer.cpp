/*
 * Keeps children in drawing order and moves them in and out of the display tree. Children enter
 * through insertChild() and leave through detach(), and both dispatch events partway. Listeners
 * may move or destroy objects, so lifetime tokens, parents and stages are checked again after
 * events before a pointer is used. Drawing goes from the first child to the last and hit testing
 * from the last to the first, so the child drawn on top gets the touch.
 */
#include "platform/display/DisplayObjectContainer.h"

#include "platform/debug/DebugConsole.h"
#include "platform/display/EventType.h"
#include "platform/display/RenderSupport.h"
#include "platform/display/Stage.h"
#include "platform/time/DeferredDestruction.h"

#include <algorithm>
#include <cmath>

namespace kwibo::platform {

namespace {

using Tracked = std::vector<std::pair<DisplayObject*, std::weak_ptr<void>>>;

// Takes a snapshot of an object and its subtree, so that listeners can change the child lists
// while the caller iterates. The token tells whether an object behind a raw pointer still exists.
// For a container P with children a and b, containersFirst gives P, a, b; otherwise the order is
// a, b, P.
void collect(DisplayObject* object, Tracked& out, bool containersFirst)
{
    if (containersFirst) {
        out.emplace_back(object, object->lifetimeToken());
    }
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(object)) {
        for (int i = 0; i < c->numChildren(); ++i) {
            collect(c->childAt(i), out, containersFirst);
        }
    }
    if (!containersFirst) {
        out.emplace_back(object, object->lifetimeToken());
    }
}

} // namespace

DisplayObjectContainer::DisplayObjectContainer() = default;

DisplayObjectContainer::~DisplayObjectContainer()
{
    // Children must not reach back into a half-destroyed parent.
    for (auto& child : children_) {
        child->parent_ = nullptr;
    }
    children_.clear();
}

// Takes the pointer whatever the outcome. True means the child was inserted; by the time of return
// a listener may have moved or destroyed it again.
bool DisplayObjectContainer::insertChild(std::unique_ptr<DisplayObject> child, int index)
{
    if (!child) {
        DebugConsole::line("DisplayObjectContainer: refused to add no object");
        return false;
    }
    DisplayObject* raw = child.get();
    if (dynamic_cast<Stage*>(raw) != nullptr) {
        DebugConsole::line("DisplayObjectContainer: a stage cannot be added to a container");
        DeferredDestruction::destroy(std::move(child));
        return false;
    }
    // Reaching the child on the way up means it is this container or one of its ancestors.
    // Inserting it would close a loop, and walks along parent_ would never end.
    for (const DisplayObject* p = this; p != nullptr; p = p->parent_) {
        if (p == raw) {
            // Destroying it would destroy this container too; its owner keeps it.
            DebugConsole::line("DisplayObjectContainer: refused to add an object to its own subtree");
            (void)child.release();
            return false;
        }
    }
    const int n = numChildren();
    if (index < 0 || index > n) {
        DebugConsole::line("DisplayObjectContainer: child index " + std::to_string(index) + " out of range 0.." +
                           std::to_string(n) + "; clamped");
        // With 3 children, index 7 becomes 3 (the end) and -1 becomes 0.
        index = std::clamp(index, 0, n);
    }
    DeferredDestruction::Scope scope;
    children_.insert(children_.begin() + index, std::move(child));
    raw->parent_ = this;
    setRequiresRedraw();

    // Taken before the dispatch, because a listener may destroy the child and raw must not be read
    // after that.
    const auto alive = raw->lifetimeToken();
    raw->dispatchEvent(Event(EventType::Added, true));
    Stage* stage = stage_;
    // The token is tested before raw->parent_ for the same reason. A child that a listener has
    // moved elsewhere gets its stage events from that other insertion.
    if (stage == nullptr || alive.expired() || raw->parent_ != this) {
        return true;
    }
    Tracked subtree;
    collect(raw, subtree, true);
    // The whole subtree gets its stage before the first stage event, so a listener on one object
    // finds the others on stage too. No listener runs between collect() and the end of this loop,
    // so the tokens need no test here.
    for (auto& [object, token] : subtree) {
        object->setStage(stage);
    }
    for (auto& [object, token] : subtree) {
        // An earlier listener in this loop may have destroyed this object or taken it off the
        // stage.
        if (token.expired() || object->stage_ != stage) {
            continue;
        }
        stage->objectAdded().dispatch(*object);
        // The objectAdded() listeners can do the same, hence the second test before the object's
        // own event.
        if (!token.expired() && object->stage_ == stage) {
            object->dispatchEvent(Event(EventType::AddedToStage));
        }
    }
    return true;
}

// Sends the removal events while the child still has its parent and stage, then unlinks it.
// Returns null when it is not a child here, or when a listener destroyed either side or moved the
// child; the caller then owns nothing.
std::unique_ptr<DisplayObject> DisplayObjectContainer::detach(DisplayObject* child)
{
    if (child == nullptr || child->parent_ != this) {
        return nullptr;
    }
    DeferredDestruction::Scope scope;
    const auto self = lifetimeToken();
    const auto alive = child->lifetimeToken();
    child->dispatchEvent(Event(EventType::Removed, true));
    if (!alive.expired() && child->parent_ == this && child->stage_ != nullptr) {
        Stage* stage = child->stage_;
        Tracked subtree;
        // Children come before their containers here, the reverse of the order on entry.
        collect(child, subtree, false);
        for (auto& [object, token] : subtree) {
            if (token.expired() || object->stage_ != stage) {
                continue;
            }
            stage->objectRemoved().dispatch(*object);
            if (!token.expired() && object->stage_ == stage) {
                object->dispatchEvent(Event(EventType::RemovedFromStage));
            }
        }
    }
    // The container's own token comes first, since children_ is gone with it. If a listener has
    // put the child into another container, parent_ differs and the child stays there.
    if (self.expired() || alive.expired() || child->parent_ != this) {
        return nullptr;
    }
    auto it = std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
    // Moved out before the erase, which would otherwise destroy the child.
    std::unique_ptr<DisplayObject> owned = std::move(*it);
    children_.erase(it);
    setRequiresRedraw();
    Tracked subtree;
    // Collected afresh, because the listeners may have changed the subtree since the first
    // snapshot. Clearing the stage also takes flagged objects out of its frame listener count.
    collect(child, subtree, true);
    for (auto& [object, token] : subtree) {
        object->setStage(nullptr);
    }
    child->parent_ = nullptr;
    return owned;
}

DisplayObject* DisplayObjectContainer::addChild(DisplayObject& child)
{
    // A child already here frees its own slot when it moves, so with 3 children the last place is
    // 2 for it and 3 for a newcomer.
    return addChildAt(child, child.parent_ == this ? numChildren() - 1 : numChildren());
}

DisplayObject* DisplayObjectContainer::addChildAt(DisplayObject& child, int index)
{
    if (child.parent_ == this) {
        setChildIndex(&child, index);
        return &child;
    }
    // A reference cannot hand over ownership, so the child must come from a container that can
    // give up its pointer.
    if (child.parent_ == nullptr) {
        DebugConsole::line("DisplayObjectContainer: an object outside any container must be added as a unique_ptr");
        return nullptr;
    }
    // Checked before detaching, so that a refused move leaves the child where it was.
    if (auto* asContainer = dynamic_cast<DisplayObjectContainer*>(&child); asContainer && asContainer->contains(this)) {
        DebugConsole::line("DisplayObjectContainer: refused to add an object to its own subtree");
        return nullptr;
    }
    auto owned = child.parent_->detach(&child);
    if (!owned) {
        return nullptr;
    }
    DisplayObject* raw = owned.get();
    // Clamped against the count after detach(), whose listeners may have added or removed children
    // here.
    return insertChild(std::move(owned), std::clamp(index, 0, numChildren())) ? raw : nullptr;
}

std::unique_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index)
{
    DisplayObject* child = childAt(index);
    if (child == nullptr) {
        DebugConsole::line("DisplayObjectContainer: no child at index " + std::to_string(index));
        return nullptr;
    }
    return detach(child);
}

void DisplayObjectContainer::disposeChild(DisplayObject* child)
{
    DeferredDestruction::Scope scope;
    // Null for a pointer that is not a child here, including the null childAt() gives for a bad
    // index; nothing is disposed then.
    auto owned = detach(child);
    if (owned) {
        owned->dispose();
        DeferredDestruction::destroy(std::move(owned));
    }
}

void DisplayObjectContainer::disposeChildAt(int index)
{
    disposeChild(childAt(index));
}

void DisplayObjectContainer::disposeChildren()
{
    DeferredDestruction::Scope scope;
    const auto self = lifetimeToken();
    // Works from the back, so no remaining child has to shift. Children that listeners add during
    // the loop are removed as well.
    while (!children_.empty() && !self.expired()) {
        DisplayObject* last = children_.back().get();
        auto owned = detach(last);
        // Must come before any use of children_, because a removal listener may have destroyed
        // this container.
        if (self.expired()) {
            return;
        }
        if (owned) {
            owned->dispose();
            DeferredDestruction::destroy(std::move(owned));
        } else if (!children_.empty() && children_.back().get() == last) {
            // A listener kept it from leaving; drop it without more events.
            auto stuck = std::move(children_.back());
            // Without this removal the loop would meet the same child again and never end.
            children_.pop_back();
            stuck->parent_ = nullptr;
            stuck->dispose();
            DeferredDestruction::destroy(std::move(stuck));
        }
    }
}

DisplayObject* DisplayObjectContainer::childAt(int index) const
{
    if (index < 0 || index >= numChildren()) {
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)].get();
}

int DisplayObjectContainer::childIndex(const DisplayObject* child) const
{
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The index is the child's final position: moving a from 0 to 2 in a, b, c, d gives b, c, a, d.
// Parent and stage stay the same, so no events are sent.
void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index)
{
    const int from = childIndex(child);
    if (from < 0) {
        DebugConsole::line("DisplayObjectContainer: setChildIndex of an object that is not a child");
        return;
    }
    // The upper bound cannot be negative, since finding the child proves there is at least one.
    index = std::clamp(index, 0, numChildren() - 1);
    if (from == index) {
        return;
    }
    auto owned = std::move(children_[static_cast<std::size_t>(from)]);
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, std::move(owned));
    setRequiresRedraw();
}

DisplayObject* DisplayObjectContainer::childByName(std::string_view name) const
{
    // Looks at direct children only; among equal names the one drawn first wins.
    for (const auto& c : children_) {
        if (c->name() == name) {
            return c.get();
        }
    }
    return nullptr;
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const
{
    // Climbs from the object instead of searching down. A container contains itself, and null is
    // contained nowhere.
    for (const DisplayObject* p = object; p != nullptr; p = p->parent()) {
        if (p == this) {
            return true;
        }
    }
    return false;
}

void DisplayObjectContainer::setClipRect(std::optional<Rectangle> clip)
{
    // A width or height of 0 is accepted, and no value at all removes the clip.
    if (clip && !(std::isfinite(clip->x) && std::isfinite(clip->y) && std::isfinite(clip->width) &&
                  std::isfinite(clip->height) && clip->width >= 0.0f && clip->height >= 0.0f)) {
        DebugConsole::line("DisplayObjectContainer: refused a clip rectangle that is not finite or is negative");
        return;
    }
    if (clip == clipRect_) {
        return;
    }
    clipRect_ = clip;
    setRequiresRedraw();
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const
{
    // An empty container still has a place: a rectangle of no size at its origin.
    if (children_.empty()) {
        const Point origin = transformationMatrixTo(targetSpace).transform(Point{0, 0});
        return {origin.x, origin.y, 0, 0};
    }
    Rectangle result = children_.front()->getBounds(targetSpace);
    for (std::size_t i = 1; i < children_.size(); ++i) {
        // Each child is measured directly in the target space. Transforming one combined box would
        // give looser bounds under rotation.
        result = result.united(children_[i]->getBounds(targetSpace));
    }
    // Children spanning x 0 to 300 under a clip from 0 to 100 measure 100 wide. When nothing falls
    // inside the clip, the result is a sizeless rectangle at the clip's corner.
    if (clipRect_) {
        const Rectangle clip = transformationMatrixTo(targetSpace).transform(*clipRect_);
        result = result.intersection(clip);
        if (result.isEmpty()) {
            return {clip.x, clip.y, 0, 0};
        }
    }
    return result;
}

// Returns what a child reports and never the container itself, so a touch between children falls
// through to whatever lies behind.
DisplayObject* DisplayObjectContainer::hitTest(Point local)
{
    if (!visible() || !touchable()) {
        return nullptr;
    }
    if (clipRect_ && !clipRect_->contains(local.x, local.y)) {
        return nullptr;
    }
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        DisplayObject* child = it->get();
        if (!child->visible() || !child->touchable()) {
            continue;
        }
        // Moves the point into the child's space: for an unscaled child at x 30, local x 50
        // becomes 20. A child scaled to 0 has no inverse and is passed over, as it is when
        // drawing.
        auto inv = child->transformationMatrix().inverse();
        if (!inv) {
            continue;
        }
        if (DisplayObject* hit = child->hitTest(inv->transform(local))) {
            return hit;
        }
    }
    return nullptr;
}

void DisplayObjectContainer::render(RenderSupport& support)
{
    renderChildren(support);
}

void DisplayObjectContainer::renderChildren(RenderSupport& support)
{
    if (clipRect_) {
        if (support.pushClip(*clipRect_)) {
            renderChildrenUnclipped(support);
        }
        // Called even when pushClip() returned false, so that each push has its pop.
        support.popClip();
        return;
    }
    renderChildrenUnclipped(support);
}

void DisplayObjectContainer::renderChildrenUnclipped(RenderSupport& support)
{
    for (const auto& c : children_) {
        DisplayObject& child = *c;
        // Skipping here leaves out the child's whole subtree and its filter. push() and pop()
        // enclose each drawn child, so its transform and alpha do not reach the next one.
        if (!child.visible() || child.alpha() <= 0.0f || child.scaleX() == 0.0f || child.scaleY() == 0.0f) {
            continue;
        }
        support.push(child.transformationMatrix(), child.alpha());
        child.renderWithFilter(support);
        support.pop();
    }
}

void DisplayObjectContainer::dispose()
{
    if (isDisposed()) {
        return;
    }
    // Children go first, while this container still has the listeners that the base dispose()
    // removes.
    disposeChildren();
    DisplayObject::dispose();
}

} // namespace kwibo::platform
