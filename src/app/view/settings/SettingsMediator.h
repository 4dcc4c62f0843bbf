#pragma once

#include "app/view/settings/SettingsView.h"
#include "platform/framework/MediatorFor.h"

#include <memory>

namespace kwibo {

class AccountModel;

// Builds its view at once and hands it the parent's account id; the view
// does the rest itself. No bus traffic.
class SettingsMediator : public platform::MediatorFor<SettingsView> {
public:
    std::shared_ptr<AccountModel> account;

protected:
    void injectDependencies(platform::Injector& injector) override;
    void onRegister() override;

private:
    void handleInitComplete();
};

} // namespace kwibo
