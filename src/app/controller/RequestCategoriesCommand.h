#pragma once

#include "app/model/service/IWebService.h"
#include "platform/framework/Command.h"

#include <memory>

namespace kwibo {

// On "REQUEST_CATEGORIES": the active child is in the children model.
class RequestCategoriesCommand : public platform::Command {
public:
    std::shared_ptr<IWebService> webService;
    void execute() override;

protected:
    void injectDependencies(platform::Injector& injector) override;
};

} // namespace kwibo
