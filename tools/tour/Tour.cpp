// The headless tour: the real app (entry class, frame loop, HTTP client,
// store, screens) against the demo web API on a loopback HTTPS server,
// driven by touches at stage points, typed text and the back key (a coupon
// typed and sent, its rating question answered, the push switch turned on),
// with a screenshot of every step at three phone sizes. It fails on an
// error line, on a step that never comes about (a hang), and, in the
// sanitizer build, on any report of the sanitizers. A text that does not
// fit its box on a step gets a line, and fails the tour unless
// KWIBO_FIT_CHECK=report.
//
//   kwibo_tour [OUTPUT_DIR [WIDTHxHEIGHT...]]
//   (default: build/screens/tour, at 640x1136, 1080x1920 and 320x480)
#include "harness/HeadlessHarness.h"
#include "harness/TextFitCheck.h"
#include "platform/debug/DebugConsole.h"
#include "tour/AppTour.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using namespace kwibo;
namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    const fs::path out = argc > 1 ? fs::path(argv[1]) : fs::path("build/screens/tour");
    const auto fitMode = platform::TextFitCheck::modeFromEnvironment();
    if (!fitMode) {
        std::fprintf(stderr, "kwibo_tour: KWIBO_FIT_CHECK is report or fail\n");
        return 2;
    }
    std::size_t clipped = 0;
    std::vector<std::string> errors;
    platform::DebugConsole::setSink([&errors](std::string_view line) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        if (tour::AppTour::isErrorLine(line)) {
            errors.emplace_back(line);
        }
    });
    int status = 0;
    std::vector<std::pair<int, int>> sizes{{640, 1136}, {1080, 1920}, {320, 480}};
    if (argc > 2) {
        sizes.clear();
        for (int i = 2; i < argc; ++i) {
            int w = 0;
            int h = 0;
            if (std::sscanf(argv[i], "%dx%d", &w, &h) != 2 || w < 320 || h < 320) {
                std::fprintf(stderr, "kwibo_tour: a size is WIDTHxHEIGHT, at least 320x320 (got %s)\n", argv[i]);
                return 2;
            }
            sizes.emplace_back(w, h);
        }
    }
    for (const auto& [w, h] : sizes) {
        try {
            const fs::path dir = out / (std::to_string(w) + "x" + std::to_string(h));
            tour::AppTour* running = nullptr;
            const std::string size = std::to_string(w) + "x" + std::to_string(h);
            tour::AppTour tour(w, h, [&running, &dir, &clipped, &size](const std::string& step) {
                platform::HeadlessHarness& harness = running->harness();
                harness.renderNow();
                fs::create_directories(dir);
                const fs::path file = dir / (step + ".png");
                if (!harness.savePng(file.string())) {
                    throw tour::AppTour::Failure("cannot write " + file.string());
                }
                clipped += platform::TextFitCheck::report(harness, "tour " + size + " " + step);
            });
            running = &tour;
            tour.run();
            std::printf("tour %dx%d: every step done\n", w, h);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "tour %dx%d FAILED: %s\n", w, h, e.what());
            status = 1;
        }
    }
    platform::DebugConsole::setSink({});
    if (clipped > 0) {
        std::fprintf(stderr, "tour: %zu clipped texts%s\n", clipped,
                     *fitMode == platform::TextFitCheck::Mode::Fail ? "" : " (reported only)");
        if (*fitMode == platform::TextFitCheck::Mode::Fail) {
            status = 1;
        }
    }
    for (const auto& line : errors) {
        std::fprintf(stderr, "tour: error line: %s\n", line.c_str());
        status = 1;
    }
    std::printf("tour: screenshots in %s\n", out.string().c_str());
    return status;
}
