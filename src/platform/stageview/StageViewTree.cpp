/*
 * Passes a stage's add and remove signals on to the view tree's own signals and answers ancestry
 * questions by walking parent links. The forwarding lambdas capture this, so the scoped
 * connections must end with the adapter.
 */
#include "platform/stageview/StageViewTree.h"

#include "platform/display/Stage.h"

namespace kwibo::platform {

StageViewTree::StageViewTree(Stage& stage) : stage_(stage)
{
    added_ = stage_.objectAdded().add([this](DisplayObject& object) { viewAddedToStage.dispatch(object); });
    removed_ = stage_.objectRemoved().add([this](DisplayObject& object) { viewRemovedFromStage.dispatch(object); });
}

bool StageViewTree::isOnStage(const EventDispatcher& view) const
{
    const auto* object = dynamic_cast<const DisplayObject*>(&view);
    return object != nullptr && object->stage() == &stage_;
}

bool StageViewTree::isWithin(const EventDispatcher& view, const EventDispatcher& ancestor) const
{
    const auto* object = dynamic_cast<const DisplayObject*>(&view);
    const auto* top = dynamic_cast<const DisplayObject*>(&ancestor);
    if (object == nullptr || top == nullptr) {
        return false;
    }
    // The walk starts at the view itself, so a view counts as within itself.
    for (const DisplayObject* p = object; p != nullptr; p = p->parent()) {
        if (p == top) {
            return true;
        }
    }
    return false;
}

} // namespace kwibo::platform
