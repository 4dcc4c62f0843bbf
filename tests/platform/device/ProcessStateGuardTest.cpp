#include "support/ProcessStateGuard.h"

#include "platform/analytics/AnalyticsTracker.h"
#include "platform/debug/DebugConsole.h"
#include "platform/device/DeviceInfo.h"
#include "platform/files/Directories.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

using namespace kwibo::platform;
using kwibo::testing::ProcessStateGuard;

namespace {

// Every setting the guard covers, changed from `label`.
void changeEverything(const std::string& label)
{
    DeviceInfo::setManufacturer("Android " + label);
    DeviceInfo::setTablet(true);
    ASSERT_TRUE(DeviceInfo::setScreenSize(100, 200));
    Directories::setApplicationDirectory("/nowhere/app-" + label);
    Directories::setStorageDirectory("/nowhere/storage-" + label);
    AnalyticsTracker::setSupportedOverride(false);
    DebugConsole::setQuiet(true);
}

} // namespace

// Each guard puts back what it found, so guards nest (a fixture's inside a
// world's) and a set made under one is gone after it.
TEST(ProcessStateGuardTest, PutsBackEverySettingAsItFoundItAndNests)
{
    const ProcessStateGuard outermost;
    const auto defaultApplication = Directories::applicationDirectory();
    {
        const ProcessStateGuard outer;
        changeEverything("outer");
        {
            const ProcessStateGuard inner;
            changeEverything("inner");
            DeviceInfo::setManufacturer("iOS Apple");
            AnalyticsTracker::setSupportedOverride(true);
            DebugConsole::setQuiet(false);
        }
        EXPECT_EQ(DeviceInfo::manufacturer(), "Android outer");
        EXPECT_EQ(Directories::applicationDirectory(), "/nowhere/app-outer");
        EXPECT_EQ(Directories::storageDirectoryOverride(), "/nowhere/storage-outer");
        EXPECT_EQ(AnalyticsTracker::supportedOverride(), false);
        EXPECT_TRUE(DebugConsole::isQuiet());
    }
    EXPECT_EQ(DeviceInfo::manufacturer(), "Linux Desktop");
    EXPECT_FALSE(DeviceInfo::isTablet());
    EXPECT_EQ(DeviceInfo::screenWidth(), DeviceInfo::kDefaultScreenWidth);
    EXPECT_EQ(DeviceInfo::screenHeight(), DeviceInfo::kDefaultScreenHeight);
    EXPECT_EQ(Directories::applicationDirectoryOverride(), std::filesystem::path());
    EXPECT_EQ(Directories::applicationDirectory(), defaultApplication);
    EXPECT_EQ(Directories::storageDirectoryOverride(), std::filesystem::path());
    EXPECT_EQ(AnalyticsTracker::supportedOverride(), std::nullopt);
    EXPECT_TRUE(AnalyticsTracker::isSupported());
    EXPECT_FALSE(DebugConsole::isQuiet());
}
