#pragma once

#include "app/view/meter/MeterView.h"
#include "platform/framework/MediatorFor.h"

#include <cstdint>
#include <memory>

namespace kwibo::platform {
class EncryptedStore;
} // namespace kwibo::platform

namespace kwibo {

class AccountModel;
class ChildrenModel;
class VanillaEvent;

// Starts every meter screen: asks for the children list (the side menu
// hears the reply), opens the side menu while no child is active, builds
// the view and registers the parent's push channel. Once built, the view
// shows the child the screen was made for; its button opens that child's
// categories.
class MeterMediator : public platform::MediatorFor<MeterView> {
public:
    std::shared_ptr<AccountModel> accountModel;
    std::shared_ptr<ChildrenModel> childrenModel;
    std::shared_ptr<platform::EncryptedStore> store;

    // The child active when the screen was made (0 for none): the screen
    // is that child's, also when another child becomes active meanwhile.
    std::int32_t childID() const { return _childID; }

protected:
    void injectDependencies(platform::Injector& injector) override;
    void onRegister() override;
    void onRemove() override;

private:
    void handleInitComplete();
    void handleShowResults();
    void handleChangeScreen(VanillaEvent& event);
    void registerPush();
    // The screen's own child while it is still the active one; else none.
    std::shared_ptr<ChildVO> ownActiveChild() const;

    std::int32_t _childID = 0;
};

} // namespace kwibo
