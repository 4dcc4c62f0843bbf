#pragma once

#include "app/view/navigator/NavigatorView.h"
#include "platform/framework/MediatorFor.h"

#include <memory>

namespace kwibo {

class ChildrenModel;
class VanillaEvent;

// Connects the navigation view to the bus: "CHANGE_SCREEN" and
// "BACK_SCREEN" become presenter calls, the bar's buttons become bus events.
class NavigatorMediator : public platform::MediatorFor<NavigatorView> {
public:
    std::shared_ptr<ChildrenModel> childrenModel;

protected:
    void injectDependencies(platform::Injector& injector) override;
    void onRegister() override;

private:
    void handleChangeScreen(VanillaEvent& event);
    void handleBackScreen(VanillaEvent& event);
    void handleBack();
    void handleToggleSideMenu();
    void handleReward();
};

} // namespace kwibo
