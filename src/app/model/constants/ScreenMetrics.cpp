/*
 * Turns the screen's pixel size into the layout numbers of start-up. compute() works in a fixed
 * order, because the stage scale feeds the content scale, the left-over pixels, the stage size and
 * the splash logo; apply() then copies the layout part into the static values of Constants and
 * LayoutConstants.
 */
#include "app/model/constants/ScreenMetrics.h"

#include "app/model/constants/Constants.h"
#include "app/model/constants/LayoutConstants.h"
#include "app/view/utils/Utils.h"
#include "platform/debug/DebugConsole.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kwibo {

namespace {

constexpr int kDesignWidth = 320;
constexpr int kDesignHeight = 480;
constexpr int kDesignNavBarSize = 50;

} // namespace

std::optional<ScreenMetrics> ScreenMetrics::compute(int screenWidthPixels, int screenHeightPixels)
{
    if (screenWidthPixels <= 0 || screenHeightPixels <= 0) {
        platform::DebugConsole::line("ScreenMetrics: refused screen size " + std::to_string(screenWidthPixels) + " x " +
                                     std::to_string(screenHeightPixels));
        return std::nullopt;
    }
    ScreenMetrics m;
    m.screenWidth = screenWidthPixels;
    m.screenHeight = screenHeightPixels;
    const double w = screenWidthPixels;
    const double h = screenHeightPixels;

    // Whole and half steps only; below 1 there is no asset folder and at 0
    // the stage size would divide by zero.
    m.stageScaleFactor = std::max(1.0, std::floor(w / kDesignWidth * 2.0) / 2.0);
    if (m.stageScaleFactor <= 2.0) {
        m.contentScaleFactor = m.stageScaleFactor;
    } else {
        // Above 2, a whole scale takes the 2x assets and a half step the 1.5x ones: 3.0 gives 2.0,
        // 2.5 gives 1.5.
        m.contentScaleFactor = std::floor(m.stageScaleFactor) == m.stageScaleFactor ? 2.0 : 1.5;
    }
    m.extraScreenWidth = w - kDesignWidth * m.stageScaleFactor;
    // Only the width picks the scale, so this can be negative: 640 x 900 has scale 2 and 900 - 960
    // = -60.
    m.extraScreenHeight = h - kDesignHeight * m.stageScaleFactor;
    m.stageWidth = Utils::cutToInt(w / m.stageScaleFactor);
    m.stageHeight = Utils::cutToInt(h / m.stageScaleFactor);
    m.navBarSize = Utils::scaleLength(kDesignNavBarSize, m.extraScreenHeight, screenHeightPixels);

    // Comparing doubles exactly works here because both scales are multiples of 0.5, which binary
    // holds without rounding.
    if (m.contentScaleFactor == 1.0) {
        m.splashLogo = SplashLogo::Logo1x;
    } else if (m.contentScaleFactor == 1.5) {
        m.splashLogo = SplashLogo::Logo1_5x;
    } else if (m.stageScaleFactor == 2.0) {
        m.splashLogo = SplashLogo::Logo2x;
    } else {
        // Stage scale 3, 4, 5...: the 2x logo drawn larger.
        m.splashLogo = SplashLogo::Logo2x;
        // Half the stage scale, as the bitmap is already 2x: scale 3 gives 1.5, scale 4 gives 2.
        m.splashLogoScale = (m.stageScaleFactor - 2.0) / 2.0 + 1.0;
        m.splashLogoSmoothing = true;
    }
    return m;
}

void ScreenMetrics::apply() const
{
    Constants::setStageScaleFactor(stageScaleFactor);
    Constants::setContentScaleFactor(contentScaleFactor);
    Constants::setExtraScreenWidth(extraScreenWidth);
    Constants::setExtraScreenHeight(extraScreenHeight);
    Constants::setStageWidth(stageWidth);
    Constants::setStageHeight(stageHeight);
    LayoutConstants::setNavBarSize(navBarSize);
}

const char* ScreenMetrics::splashLogoName(SplashLogo logo)
{
    switch (logo) {
    case SplashLogo::Logo1x:
        return "Logo1x";
    case SplashLogo::Logo1_5x:
        return "Logo1_5x";
    case SplashLogo::Logo2x:
        return "Logo2x";
    }
    // Reached only by a value that has no case above.
    return "Logo1x";
}

} // namespace kwibo
