#pragma once

#include "app/model/account/AccountModel.h"
#include "app/model/children/ChildrenModel.h"
#include "app/model/service/IWebService.h"
#include "platform/framework/Command.h"

#include <memory>

namespace kwibo {

// On "LOGIN": logs in with the account the login screen put in the model.
class LoginCommand : public platform::Command {
public:
    std::shared_ptr<AccountModel> accountModel;
    std::shared_ptr<ChildrenModel> childrenModel;
    std::shared_ptr<IWebService> webService;
    void execute() override;

protected:
    void injectDependencies(platform::Injector& injector) override;
};

} // namespace kwibo
