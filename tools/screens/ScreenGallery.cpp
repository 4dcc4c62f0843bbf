/*
 * Supplies the steps the screenshot tools have in common: which sizes to draw, what a file is
 * called, loading a market's texts and saving a frame. A tool loads the locale first, builds its
 * scene and then calls save, which renders, writes the PNG and ends with the text check. Failures
 * are printed to stderr under the tool's name and returned as false, leaving the caller to stop.
 */
#include "ScreenGallery.h"

#include "app/view/locale/Globals.h"
#include "harness/HeadlessHarness.h"
#include "harness/TextFitCheck.h"
#include "platform/files/Directories.h"
#include "platform/files/FileSystem.h"

#include <cstdio>

namespace kwibo {

const std::vector<ScreenGallery::Size>& ScreenGallery::phoneSizes()
{
    static const std::vector<Size> sizes = {{320, 480}, {640, 1136}, {750, 1334}, {1080, 1920}, {1536, 2048}};
    return sizes;
}

std::filesystem::path ScreenGallery::fileFor(const std::filesystem::path& out, const std::string& scene, Size size)
{
    return out / (scene + "-" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png");
}

bool ScreenGallery::loadLocale(const std::string& tool, const std::string& market)
{
    const auto path = platform::Directories::applicationDirectory() / "locales" / (market + ".csv");
    const auto text = platform::FileSystem::readText(path);
    if (!text) {
        std::fprintf(stderr, "%s: no locale file %s\n", tool.c_str(), path.c_str());
        return false;
    }
    Globals::InitLocalizationData(text.value());
    return true;
}

bool ScreenGallery::save(const std::string& tool, platform::HeadlessHarness& harness, const std::filesystem::path& file)
{
    // Rendered first, so that the PNG shows the stage as it is now.
    harness.renderNow();
    if (!harness.savePng(file.string())) {
        std::fprintf(stderr, "%s: could not write %s\n", tool.c_str(), file.c_str());
        return false;
    }
    return textsFit(tool, harness, file.filename().string());
}

bool ScreenGallery::textsFit(const std::string& tool, platform::HeadlessHarness& harness, const std::string& scene)
{
    // An empty result means the setting was not understood. That fails the check before any text
    // is looked at.
    const auto mode = platform::TextFitCheck::modeFromEnvironment();
    if (!mode) {
        std::fprintf(stderr, "%s: KWIBO_FIT_CHECK is report or fail\n", tool.c_str());
        return false;
    }
    const std::size_t clipped = platform::TextFitCheck::report(harness, tool + " " + scene);
    // With two clipped texts this is false in fail mode and true in report mode; with none it is
    // true in both.
    return clipped == 0 || *mode == platform::TextFitCheck::Mode::Report;
}

} // namespace kwibo
