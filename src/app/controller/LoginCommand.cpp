#include "app/controller/LoginCommand.h"

#include "platform/framework/Injector.h"

namespace kwibo {

void LoginCommand::injectDependencies(platform::Injector& injector)
{
    injector.inject(accountModel);
    injector.inject(childrenModel);
    WebServiceCommand::injectDependencies(injector);
}

void LoginCommand::execute()
{
    // A new login starts with no child active, before the request goes out.
    childrenModel->setActiveChildID(0);
    WebServiceCommand::execute();
}

std::tuple<std::shared_ptr<AccountVO>> LoginCommand::arguments()
{
    return {accountModel->account()};
}

} // namespace kwibo
