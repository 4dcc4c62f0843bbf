#include "app/controller/VersionCheckCommand.h"

#include "app/model/service/WebService.h"
#include "platform/device/DeviceInfo.h"

namespace kwibo {

std::string VersionCheckCommand::platformFor(const std::string& manufacturer)
{
    // The search is case-sensitive and matches anywhere: "Apple iOS" gives iOS, "IOS" gives
    // Android.
    return manufacturer.find("iOS") != std::string::npos ? WebService::PLATFORM_IOS : WebService::PLATFORM_ANDROID;
}

std::tuple<std::string, std::string> VersionCheckCommand::arguments()
{
    return {platform::DeviceInfo::appVersion(), platformFor(platform::DeviceInfo::manufacturer())};
}

} // namespace kwibo
