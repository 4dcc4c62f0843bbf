#include "app/AppStateGuard.h"

#include "app/model/constants/Constants.h"
#include "app/model/constants/LayoutConstants.h"
#include "app/model/constants/ScreenMetrics.h"
#include "app/nativeExtensions/PushNotification.h"
#include "app/nativeExtensions/TAVOUtils.h"
#include "platform/controls/TextRenderer.h"
#include "platform/debug/DebugCapture.h"
#include "platform/device/DeviceInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kwibo {
namespace {

using platform::DeviceInfo;
using testing::AppStateGuard;

// Everything the guard covers, as a test would find it.
struct Seen {
    int stageWidth;
    int stageHeight;
    double stageScale;
    double contentScale;
    double extraWidth;
    double extraHeight;
    int navBar;
    TAVOUtils* tavoUtils;
    PushNotification* push;
    std::string manufacturer;
    bool textFactory;

    bool operator==(const Seen&) const = default;
};

// The instances are read through getInstance, which makes them when none is
// there: so the guards below always find one to keep.
Seen seen()
{
    return {Constants::stageWidth(),
            Constants::stageHeight(),
            Constants::stageScaleFactor(),
            Constants::contentScaleFactor(),
            Constants::extraScreenWidth(),
            Constants::extraScreenHeight(),
            LayoutConstants::navBarSize(),
            &TAVOUtils::getInstance(),
            &PushNotification::getInstance(),
            DeviceInfo::manufacturer(),
            static_cast<bool>(platform::TextRenderer::defaultFactory())};
}

// A screen of `width` x `height` as start-up applies it, on a device named
// `manufacturer`, with a theme's renderer factory.
void changeEverything(int width, int height, const std::string& manufacturer)
{
    ScreenMetrics::compute(width, height)->apply();
    LayoutConstants::setNavBarSize(width / 10);
    DeviceInfo::setManufacturer(manufacturer);
    platform::TextRenderer::setDefaultFactory([] { return std::make_unique<platform::TextRenderer>(); });
}

// Each guard puts back the metrics, the extensions' instances and the
// platform's settings it found, so guards nest; under a guard getInstance
// makes an instance of its own, which goes with the guard.
TEST(AppStateGuardTest, PutsBackTheMetricsAndTheInstancesItFoundAndNests)
{
    const platform::DebugCapture quiet;
    const AppStateGuard outermost;
    const Seen start = seen();
    Seen outerSeen{};
    {
        const AppStateGuard outer;
        changeEverything(750, 1334, "Android outer");
        outerSeen = seen();
        EXPECT_NE(outerSeen.tavoUtils, start.tavoUtils);
        EXPECT_NE(outerSeen.push, start.push);
        EXPECT_EQ(outerSeen.stageWidth, 375);
        EXPECT_EQ(outerSeen.navBar, 75);
        {
            const AppStateGuard inner;
            changeEverything(1080, 1920, "iOS inner");
            const Seen innerSeen = seen();
            EXPECT_NE(innerSeen.tavoUtils, outerSeen.tavoUtils);
            EXPECT_NE(innerSeen.push, outerSeen.push);
            EXPECT_EQ(innerSeen.stageWidth, 360);
            EXPECT_EQ(innerSeen.contentScale, 2.0);
            // Reset by hand inside: the guard still puts the outer's back.
            TAVOUtils::resetInstance();
            PushNotification::resetInstance();
        }
        EXPECT_EQ(seen(), outerSeen);
    }
    EXPECT_EQ(seen(), start);
}

} // namespace
} // namespace kwibo
