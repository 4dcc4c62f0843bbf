#pragma once

#include "platform/framework/ViewTree.h"
#include "platform/signals/Connection.h"

namespace kwibo::platform {

class Stage;

// The command-mediator framework's view tree over a display list's stage:
// the stage's own "object added" and "object removed" signals become the
// tree's, in the stage's order and inside the add or remove, so mediators
// come and go with their views. The display list itself knows nothing of
// the framework. The stage must outlive this adapter.
class StageViewTree : public ViewTree {
public:
    explicit StageViewTree(Stage& stage);
    StageViewTree(const StageViewTree&) = delete;
    StageViewTree& operator=(const StageViewTree&) = delete;

    Stage& stage() const { return stage_; }

    // Only display objects are ever on the stage; any other dispatcher is not.
    bool isOnStage(const EventDispatcher& view) const override;
    bool isWithin(const EventDispatcher& view, const EventDispatcher& ancestor) const override;

private:
    Stage& stage_;
    ScopedConnection added_;
    ScopedConnection removed_;
};

} // namespace kwibo::platform
