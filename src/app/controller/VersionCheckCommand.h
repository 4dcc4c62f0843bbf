#pragma once

#include "app/model/service/IWebService.h"
#include "platform/framework/Command.h"

#include <memory>
#include <string>

namespace kwibo {

// On "VERSION_CHECK": asks whether this version of the app must be updated.
class VersionCheckCommand : public platform::Command {
public:
    std::shared_ptr<IWebService> webService;

    // "ios" when the manufacturer string names iOS, else "android" (any
    // other device included).
    static std::string platformFor(const std::string& manufacturer);
    void execute() override;

protected:
    void injectDependencies(platform::Injector& injector) override;
};

} // namespace kwibo
