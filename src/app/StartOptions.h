#pragma once

#include "platform/runtime/RuntimeOptions.h"

#include <optional>
#include <string>
#include <vector>

namespace kwibo {

// The app's command line:
//   kwibo [--size WIDTHxHEIGHT] [--api-url URL] [--ca-file PATH]
//         [--quit-after-frames N] [LAUNCH_LINK]
// The window stands for the phone's full screen at that many pixels.
struct StartOptions {
    static constexpr int kDefaultWidth = 640;
    static constexpr int kDefaultHeight = 1136;
    // The layout is designed for 320 points; narrower screens are refused.
    static constexpr int kMinWidth = 320;
    static constexpr int kMinHeight = 320;
    static constexpr int kMaxSide = 8192;

    int width = kDefaultWidth;
    int height = kDefaultHeight;
    std::optional<std::string> apiUrl;
    std::string caFile;
    // Ends the app after this many drawn frames (start-up measurements).
    std::optional<int> quitAfterFrames;
    std::vector<std::string> launchArguments;

    // Set by parse when the app must not start: 0 after --help, 2 for a
    // usage error; `message` says why (or gives the usage).
    std::optional<int> exitCode;
    std::string message;

    static StartOptions parse(int argc, const char* const* argv);
    static StartOptions parse(const std::vector<std::string>& arguments);

    // The runtime for these options: the window, the stage and asset
    // scales of its screen metrics, the web API and CA overrides.
    platform::RuntimeOptions runtimeOptions() const;

    static const char* usage();
};

} // namespace kwibo
