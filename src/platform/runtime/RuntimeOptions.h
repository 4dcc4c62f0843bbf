#pragma once

#include "platform/http/HttpClientConfig.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kwibo::platform {

// How a Runtime is built: by the entry point from the command line, by the
// headless harness for tests and tools.
struct RuntimeOptions {
    // The window (or headless surface) in pixels: the phone's full screen.
    int pixelWidth = 640;
    int pixelHeight = 960;
    std::string title = "Kwibo";
    // No window: a software renderer drawing into a surface.
    bool headless = false;
    // Try the GPU renderer first (the software renderer is the fallback).
    bool preferGpu = true;
    // A manual clock that moves only by step() and advance() (tests, tools).
    bool virtualTime = false;

    // Pixels per stage point: the stage is pixelWidth / stageScale points
    // wide. Positive and finite, else 1.
    float stageScale = 2.0f;
    // The scale of the bitmap assets (1, 1.5 or 2) that asset managers and
    // textures are made at. Positive and finite, else 1.
    float assetScale = 2.0f;
    std::uint32_t stageColor = 0x000000;
    // Start the display framework at once rather than leave it to the app
    // (which starts it on "context created" or activation).
    bool startFramework = false;
    // The density DeviceInfo reports; 0 takes the display's own (headless:
    // DeviceInfo's default).
    double screenDpi = 0.0;

    // The read-only application tree; empty keeps the build's.
    std::filesystem::path applicationDirectory;
    // The private storage folder; empty keeps the default (XDG data home).
    std::filesystem::path storageDirectory;
    // False: the encrypted store keeps its values in memory only.
    bool persistentStore = true;

    // A base URL used instead of the market's web API host (--api-url):
    // https:// only (anything else is refused), a missing final "/" added.
    std::optional<std::string> apiUrl;
    // A PEM bundle the HTTP client trusts instead of the build's (--ca-file).
    std::string caFile;
    // The HTTP client's limits; caFile, when set, replaces caBundle.
    HttpClientConfig http;

    // False: the sound player never opens the audio device (all sounds
    // silent). Opening and closing it costs real time, which tests save.
    bool sound = true;
    // An SDL audio driver for the sound player; empty lets SDL choose.
    std::string audioDriver;

    // The command line's free arguments: sent at start as one invoke event
    // (the first one, when there is one, is the launch link).
    std::vector<std::string> launchArguments;
};

} // namespace kwibo::platform
