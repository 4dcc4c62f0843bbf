#include "app/view/settings/SettingsMediator.h"

#include "app/model/account/AccountModel.h"
#include "platform/framework/Injector.h"

#include <string>

namespace kwibo {

void SettingsMediator::injectDependencies(platform::Injector& injector)
{
    injector.inject(account);
}

void SettingsMediator::onRegister()
{
    // The view has no folders: it builds inside init, before its show.
    addViewListener(view().signalInitComplete, this, &SettingsMediator::handleInitComplete);
    view().init();
}

void SettingsMediator::handleInitComplete()
{
    const auto& vo = account ? account->account() : nullptr;
    view().updateRegisteredChannels(vo ? std::to_string(vo->id) : std::string());
}

} // namespace kwibo
