#pragma once

// The command line every screenshot tool shares: one output folder, drawn
// headless (SDL's dummy video and audio, the software renderer).

#include "harness/HeadlessHarness.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

namespace kwibo::screens {

inline int galleryMain(int argc, char** argv, const char* name, int (*run)(const std::filesystem::path&))
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    // Only the saved frames are drawn (ScreenGallery::save draws them).
    platform::HeadlessHarness::setDrawEveryFrame(false);
    try {
        return run(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 1;
    }
}

} // namespace kwibo::screens
