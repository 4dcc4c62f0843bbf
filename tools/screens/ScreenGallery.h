#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kwibo::platform {
class HeadlessHarness;
} // namespace kwibo::platform

namespace kwibo {

// What the screenshot tools share besides their command line
// (GalleryMain.h): the five screen sizes, the market's texts and writing a
// frame. Each tool draws its own scenes.
class ScreenGallery {
public:
    struct Size {
        int width;
        int height;
    };

    // 320 x 480, 640 x 1136, 750 x 1334 and 1080 x 1920 pixels (phones) and
    // the 1536 x 2048 tablet, which is shorter than a phone for its width.
    static const std::vector<Size>& phoneSizes();
    // "<scene>-<width>x<height>.png" in `out`.
    static std::filesystem::path fileFor(const std::filesystem::path& out, const std::string& scene, Size size);

    // The shipped locale file of the market into the newest lookup table
    // alive: the app's built just before, or one the tool holds.
    static bool loadLocale(const std::string& tool, const std::string& market);
    // The frame drawn now, as a PNG; every text on it that does not fit
    // its box gets a line, and fails the save unless KWIBO_FIT_CHECK=report.
    static bool save(const std::string& tool, platform::HeadlessHarness& harness, const std::filesystem::path& file);
    // Every text on the stage now that does not fit its box, one line each;
    // false when there is one, unless KWIBO_FIT_CHECK=report.
    static bool textsFit(const std::string& tool, platform::HeadlessHarness& harness, const std::string& scene);
};

} // namespace kwibo
