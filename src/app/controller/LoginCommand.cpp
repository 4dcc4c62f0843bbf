#include "app/controller/LoginCommand.h"

#include "platform/framework/Injector.h"

namespace kwibo {

void LoginCommand::injectDependencies(platform::Injector& injector)
{
    injector.inject(accountModel);
    injector.inject(childrenModel);
    injector.inject(webService);
}

void LoginCommand::execute()
{
    // A new login starts with no child active, before the request goes out.
    childrenModel->setActiveChildID(0);
    webService->login(accountModel->account());
}

} // namespace kwibo
