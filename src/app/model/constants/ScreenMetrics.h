#pragma once

#include <optional>

namespace kwibo {

// The screen metrics of start-up, worked out from the full-screen size in
// pixels and the 320 x 480 design: the stage scale (pixels per design point,
// a multiple of 0.5), the asset scale (1, 1.5 or 2), the pixels left over
// beside the scaled design, the stage in points, the navigation bar's height
// and the splash logo to show.
//
// Screens narrower than 320 pixels lie outside the layout: the stage scale
// is kept at 1 or more and the content scale then is 1, so every asset
// folder exists and the stage size stays defined (the stage is simply wider
// in points than the design).
struct ScreenMetrics {
    enum class SplashLogo { Logo1x, Logo1_5x, Logo2x };

    int screenWidth = 0;
    int screenHeight = 0;
    double stageScaleFactor = 1.0;
    double contentScaleFactor = 1.0;
    double extraScreenWidth = 0.0;
    double extraScreenHeight = 0.0;
    int stageWidth = 0;
    int stageHeight = 0;
    // scaleHeight(50) on this screen.
    int navBarSize = 0;
    SplashLogo splashLogo = SplashLogo::Logo1x;
    double splashLogoScale = 1.0;
    bool splashLogoSmoothing = false;

    // None for a size that is not positive (a debug line says so).
    static std::optional<ScreenMetrics> compute(int screenWidthPixels, int screenHeightPixels);

    // Writes the metrics into Constants and navBarSize into LayoutConstants.
    // The scaling helpers read the screen size from the device information,
    // which the display framework sets to the same size.
    void apply() const;

    // "Logo1x", "Logo1_5x" or "Logo2x": the splash bitmap's name.
    static const char* splashLogoName(SplashLogo logo);
};

} // namespace kwibo
