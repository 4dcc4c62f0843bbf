#pragma once

#include "app/view/resultdetails/ResultDetailsView.h"
#include "platform/framework/MediatorFor.h"

#include <memory>

namespace kwibo {

class ChildrenModel;

// Builds its view; once built, a selected result is handed to the view with
// the active child's id. It neither listens to nor sends bus events.
class ResultDetailsMediator : public platform::MediatorFor<ResultDetailsView> {
public:
    std::shared_ptr<ChildrenModel> childrenModel;

protected:
    void injectDependencies(platform::Injector& injector) override;
    void onRegister() override;

private:
    void handleInitComplete();
};

} // namespace kwibo
