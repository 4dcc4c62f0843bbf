/*
 * Sends the app's version and a platform name, derived from the device's manufacturer text, to the
 * web service.
 */
#include "app/controller/VersionCheckCommand.h"

#include "app/model/service/WebService.h"
#include "platform/device/DeviceInfo.h"
#include "platform/framework/Injector.h"

namespace kwibo {

void VersionCheckCommand::injectDependencies(platform::Injector& injector)
{
    injector.inject(webService);
}

std::string VersionCheckCommand::platformFor(const std::string& manufacturer)
{
    // The search is case-sensitive and matches anywhere: "Apple iOS" gives iOS, "IOS" gives
    // Android.
    return manufacturer.find("iOS") != std::string::npos ? WebService::PLATFORM_IOS : WebService::PLATFORM_ANDROID;
}

void VersionCheckCommand::execute()
{
    webService->versionCheck(platform::DeviceInfo::appVersion(), platformFor(platform::DeviceInfo::manufacturer()));
}

} // namespace kwibo
