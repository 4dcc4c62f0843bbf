/*
 * Links views into a tree with plain pointers, so framework code can run against a stage without a
 * real display. addChild and removeChild change the links and walk the subtree to dispatch the
 * base class's two stage signals. Views are not owned: the test keeps them alive while they are
 * linked.
 */
#pragma once

#include "platform/events/EventDispatcher.h"
#include "platform/framework/ViewTree.h"

#include <algorithm>
#include <vector>

namespace kwibo::platform::test {

// A display object as far as the framework sees one.
class FakeView : public EventDispatcher {
public:
    FakeView* parent = nullptr;
    std::vector<FakeView*> children;
};

// A stage keeping the tree's promises: adds reported container first,
// removals children first while still attached, all inside the call.
class FakeViewTree : public ViewTree {
public:
    FakeView stage;

    void addChild(FakeView& parent, FakeView& child)
    {
        // A view has one parent at most, so moving one that is on the stage reports a removal
        // before the new add.
        if (child.parent != nullptr) {
            removeChild(child);
        }
        parent.children.push_back(&child);
        child.parent = &parent;
        if (isOnStage(child)) {
            announceAdded(child);
        }
    }

    void removeChild(FakeView& child)
    {
        if (child.parent == nullptr) {
            return;
        }
        if (isOnStage(child)) {
            announceRemoved(child);
        }
        // Read again because a handler of the announcement may already have detached the child.
        if (FakeView* parent = child.parent) {
            std::erase(parent->children, &child);
            child.parent = nullptr;
        }
    }

    bool isOnStage(const EventDispatcher& view) const override { return isWithin(view, stage); }

    bool isWithin(const EventDispatcher& view, const EventDispatcher& ancestor) const override
    {
        // Starts at the view itself, so a view is within itself; a dispatcher that is no FakeView
        // gives false.
        for (auto* v = dynamic_cast<const FakeView*>(&view); v != nullptr; v = v->parent) {
            if (v == &ancestor) {
                return true;
            }
        }
        return false;
    }

private:
    void announceAdded(FakeView& view)
    {
        viewAddedToStage.dispatch(view);
        auto children = view.children; // handlers may change the tree
        for (auto* child : children) {
            // An earlier handler may have moved or detached this child, which then needs no report
            // here.
            if (child->parent == &view && isOnStage(*child)) {
                announceAdded(*child);
            }
        }
    }

    void announceRemoved(FakeView& view)
    {
        auto children = view.children;
        for (auto* child : children) {
            if (child->parent == &view) {
                announceRemoved(*child);
            }
        }
        viewRemovedFromStage.dispatch(view);
    }
};

} // namespace kwibo::platform::test
