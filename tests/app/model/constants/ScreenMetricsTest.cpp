#include "app/model/constants/ScreenMetrics.h"

#include "app/AppStateGuard.h"
#include "app/model/constants/Constants.h"
#include "app/model/constants/LayoutConstants.h"
#include "app/view/utils/Utils.h"
#include "platform/debug/DebugCapture.h"
#include "platform/device/DeviceInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kwibo {
namespace {

using Logo = ScreenMetrics::SplashLogo;
using platform::DeviceInfo;

// The expected numbers follow from the size. For 750 x 1334, 750 / 320 = 2.34 is cut to the half
// step 2. The extra pixels are 750 - 640 = 110 and 1334 - 960 = 374, and the stage is 375 x 667
// points. A length grows by its share of extra pixels: 100 * (1 + 110 / 750) = 114 across and 100
// * (1 + 374 / 1334) = 128 down, each cut to a whole number.
struct Row {
    int width;
    int height;
    double stageScale;
    double contentScale;
    double extraWidth;
    double extraHeight;
    int stageWidth;
    int stageHeight;
    int navBarSize;
    int scaleWidth100;
    int scaleHeight100;
    Logo logo;
    double logoScale;
    bool smoothing;
};

class ScreenMetricsTest : public ::testing::Test {
protected:
    static std::string name(const Row& row) { return std::to_string(row.width) + " x " + std::to_string(row.height); }

    void check(const Row& row)
    {
        SCOPED_TRACE(name(row));
        const auto m = ScreenMetrics::compute(row.width, row.height);
        ASSERT_TRUE(m.has_value());
        EXPECT_EQ(m->screenWidth, row.width);
        EXPECT_EQ(m->screenHeight, row.height);
        // Comparing doubles exactly works here: the expected scales are multiples of 0.5 and the
        // extras are whole numbers, all of which a double holds without rounding.
        EXPECT_EQ(m->stageScaleFactor, row.stageScale);
        EXPECT_EQ(m->contentScaleFactor, row.contentScale);
        EXPECT_EQ(m->extraScreenWidth, row.extraWidth);
        EXPECT_EQ(m->extraScreenHeight, row.extraHeight);
        EXPECT_EQ(m->stageWidth, row.stageWidth);
        EXPECT_EQ(m->stageHeight, row.stageHeight);
        EXPECT_EQ(m->navBarSize, row.navBarSize);
        EXPECT_EQ(m->splashLogo, row.logo);
        EXPECT_EQ(m->splashLogoScale, row.logoScale);
        EXPECT_EQ(m->splashLogoSmoothing, row.smoothing);

        // Applied, the scaling helpers of the whole app see the same screen.
        ASSERT_TRUE(DeviceInfo::setScreenSize(row.width, row.height));
        // The device's screen size is set before the metrics are applied, so that the helpers read
        // below find both describing one screen.
        m->apply();
        EXPECT_EQ(Constants::stageScaleFactor(), row.stageScale);
        EXPECT_EQ(Constants::contentScaleFactor(), row.contentScale);
        EXPECT_EQ(Constants::extraScreenWidth(), row.extraWidth);
        EXPECT_EQ(Constants::extraScreenHeight(), row.extraHeight);
        EXPECT_EQ(Constants::stageWidth(), row.stageWidth);
        EXPECT_EQ(Constants::stageHeight(), row.stageHeight);
        EXPECT_EQ(LayoutConstants::navBarSize(), row.navBarSize);
        // Ties the bar to the general helper: it is 50 points scaled by height, so at 480 x 800
        // both give 50 * 1.1 = 55.
        EXPECT_EQ(LayoutConstants::navBarSize(), Utils::scaleHeight(50));
        EXPECT_EQ(Utils::scaleWidth(100), row.scaleWidth100);
        EXPECT_EQ(Utils::scaleHeight(100), row.scaleHeight100);
    }

    // The metrics the checks apply and the screen size they set go back.
    testing::AppStateGuard appState_;
};

TEST_F(ScreenMetricsTest, TheTenWorkedScreens)
{
    // The last row is the one with negative extra height: scale 4.5 asks for 480 * 4.5 = 2160
    // pixels and the screen has 2048, so -112 is left and heights shrink, 100 to 94. The 1080 row
    // is the one with an enlarged logo: scale 3 over 2x assets gives 1.5.
    const std::vector<Row> rows = {
        {320, 480, 1, 1, 0, 0, 320, 480, 50, 100, 100, Logo::Logo1x, 1, false},
        {480, 800, 1.5, 1.5, 0, 80, 320, 533, 55, 100, 110, Logo::Logo1_5x, 1, false},
        {640, 960, 2, 2, 0, 0, 320, 480, 50, 100, 100, Logo::Logo2x, 1, false},
        {640, 1136, 2, 2, 0, 176, 320, 568, 57, 100, 115, Logo::Logo2x, 1, false},
        {750, 1334, 2, 2, 110, 374, 375, 667, 64, 114, 128, Logo::Logo2x, 1, false},
        {768, 1024, 2, 2, 128, 64, 384, 512, 53, 116, 106, Logo::Logo2x, 1, false},
        {800, 1280, 2.5, 1.5, 0, 80, 320, 512, 53, 100, 106, Logo::Logo1_5x, 1, false},
        {1080, 1920, 3, 2, 120, 480, 360, 640, 62, 111, 125, Logo::Logo2x, 1.5, true},
        {1242, 2208, 3.5, 1.5, 122, 528, 354, 630, 61, 109, 123, Logo::Logo1_5x, 1, false},
        {1536, 2048, 4.5, 1.5, 96, -112, 341, 455, 47, 106, 94, Logo::Logo1_5x, 1, false},
    };
    for (const auto& row : rows) {
        check(row);
    }
}

TEST_F(ScreenMetricsTest, StepsAtHalfPointsAndTheLargeScales)
{
    // At 799 pixels 799 / 320 = 2.497 is cut to 2, which leaves 799 - 640 = 159 extra pixels. One
    // pixel more reaches 2.5 exactly and leaves none. For whole scales above 2 the logo grows by
    // scale / 2, so 5 gives 2.5, while the half steps keep logo scale 1.
    const std::vector<Row> rows = {
        // One pixel short of 800 keeps scale 2; 800 is 2.5, whose assets are 1.5x.
        {799, 1280, 2, 2, 159, 320, 399, 640, 62, 119, 125, Logo::Logo2x, 1, false},
        {800, 1280, 2.5, 1.5, 0, 80, 320, 512, 53, 100, 106, Logo::Logo1_5x, 1, false},
        // Whole scales above 2 take the 2x assets and a larger, smoothed logo.
        {1280, 1920, 4, 2, 0, 0, 320, 480, 50, 100, 100, Logo::Logo2x, 2, true},
        {1600, 2560, 5, 2, 0, 160, 320, 512, 53, 100, 106, Logo::Logo2x, 2.5, true},
        {1440, 2560, 4.5, 1.5, 0, 400, 320, 568, 57, 100, 115, Logo::Logo1_5x, 1, false},
    };
    for (const auto& row : rows) {
        check(row);
    }
}

TEST_F(ScreenMetricsTest, NarrowScreensKeepTheDesignScale)
{
    // Below 320 pixels the stage scale would be 0.5 (a 0.5x folder that
    // does not exist) or 0 (no stage size at all): it stays 1 with 1x assets,
    // and the stage is as many points as the screen has pixels.
    const std::vector<Row> rows = {
        {319, 480, 1, 1, -1, 0, 319, 480, 50, 99, 100, Logo::Logo1x, 1, false},
        {300, 500, 1, 1, -20, 20, 300, 500, 52, 93, 104, Logo::Logo1x, 1, false},
        {200, 300, 1, 1, -120, -180, 200, 300, 20, 40, 40, Logo::Logo1x, 1, false},
    };
    for (const auto& row : rows) {
        check(row);
    }
    // Where the stage scale would be 0 the stage size is still the screen's.
    const auto tiny = ScreenMetrics::compute(159, 240);
    // ASSERT guards the arrow accesses below: reading through an empty optional is undefined.
    ASSERT_TRUE(tiny.has_value());
    EXPECT_EQ(tiny->stageScaleFactor, 1);
    EXPECT_EQ(tiny->contentScaleFactor, 1);
    EXPECT_EQ(tiny->stageWidth, 159);
    EXPECT_EQ(tiny->stageHeight, 240);
}

TEST_F(ScreenMetricsTest, RefusesSizesThatAreNotPositive)
{
    platform::DebugCapture debug;
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{0, 480}, {320, 0}, {-640, 960}, {640, -1}}) {
        EXPECT_FALSE(ScreenMetrics::compute(w, h).has_value()) << w << " x " << h;
    }
    // Four refused sizes have to leave four lines, so each refusal is reported exactly once and
    // nothing else is written.
    EXPECT_EQ(debug.lines().size(), 4u);
    EXPECT_TRUE(debug.contains("refused screen size 0 x 480"));
}

TEST_F(ScreenMetricsTest, LogoNames)
{
    EXPECT_STREQ(ScreenMetrics::splashLogoName(Logo::Logo1x), "Logo1x");
    EXPECT_STREQ(ScreenMetrics::splashLogoName(Logo::Logo1_5x), "Logo1_5x");
    EXPECT_STREQ(ScreenMetrics::splashLogoName(Logo::Logo2x), "Logo2x");
}

} // namespace
} // namespace kwibo
