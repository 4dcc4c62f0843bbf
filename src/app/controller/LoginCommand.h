#pragma once

#include "app/controller/WebServiceCommand.h"
#include "app/model/account/AccountModel.h"
#include "app/model/children/ChildrenModel.h"

#include <memory>

namespace kwibo {

// On "LOGIN": logs in with the account the login screen put in the model.
class LoginCommand final : public WebServiceCommand<&IWebService::login> {
public:
    std::shared_ptr<AccountModel> accountModel;
    std::shared_ptr<ChildrenModel> childrenModel;
    void execute() override;

protected:
    void injectDependencies(platform::Injector& injector) override;
    std::tuple<std::shared_ptr<AccountVO>> arguments() override;
};

} // namespace kwibo
