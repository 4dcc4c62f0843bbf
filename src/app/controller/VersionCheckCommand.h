#pragma once

#include "app/controller/WebServiceCommand.h"

#include <string>

namespace kwibo {

// On "VERSION_CHECK": asks whether this version of the app must be updated.
class VersionCheckCommand final : public WebServiceCommand<&IWebService::versionCheck> {
public:
    // "ios" when the manufacturer string names iOS, else "android" (any
    // other device included).
    static std::string platformFor(const std::string& manufacturer);

protected:
    std::tuple<std::string, std::string> arguments() override;
};

} // namespace kwibo
