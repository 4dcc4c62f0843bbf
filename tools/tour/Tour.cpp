// The headless tour: the real app (entry class, frame loop, HTTP client,
// store, screens) against the demo web API on a loopback HTTPS server,
// driven by touches at stage points, typed text and the back key (a coupon
// typed and sent, its rating question answered, the push switch turned on),
// with a screenshot of every step at each size and, beside OUTPUT_DIR, an
// overview sheet per size (overview-<width>x<height>.png, every step side
// by side). It fails on an error line, on a step that never comes about (a
// hang), and, in the sanitizer build, on any report of the sanitizers. A
// text that does not fit its box on a step gets a line, and fails the tour
// unless KWIBO_FIT_CHECK=report.
//
//   kwibo_tour [OUTPUT_DIR [WIDTHxHEIGHT...]]
//   (default: build/screens/tour, at the five screen sizes: 320x480,
//   640x1136, 750x1334, 1080x1920 and the 1536x2048 tablet)
#include "harness/HeadlessHarness.h"
#include "harness/TextFitCheck.h"
#include "platform/debug/DebugConsole.h"
#include "tour/AppTour.h"
#include "tour/OverviewSheet.h"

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
    // Only the steps' frames are kept: the rest need not be drawn.
    platform::HeadlessHarness::setDrawEveryFrame(false);
    int status = 0;
    std::vector<std::pair<int, int>> sizes{{320, 480}, {640, 1136}, {750, 1334}, {1080, 1920}, {1536, 2048}};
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
    const fs::path sheets = fs::absolute(out).parent_path();
    for (const auto& [w, h] : sizes) {
        try {
            const std::string size = std::to_string(w) + "x" + std::to_string(h);
            const fs::path dir = out / size;
            const std::string label = "tour " + size + " ";
            tour::AppTour* running = nullptr;
            tour::OverviewSheet overview;
            tour::AppTour tour(w, h, [&running, &dir, &overview, &clipped, &label](const std::string& step) {
                platform::HeadlessHarness& harness = running->harness();
                harness.renderNow();
                fs::create_directories(dir);
                const fs::path file = dir / (step + ".png");
                if (!harness.savePng(file.string())) {
                    throw tour::AppTour::Failure("cannot write " + file.string());
                }
                overview.add(harness.lastFrame());
                clipped += platform::TextFitCheck::report(harness, label + step);
            });
            running = &tour;
            tour.run();
            const fs::path sheet = sheets / ("overview-" + size + ".png");
            if (const std::string error = overview.write(sheet.string()); !error.empty()) {
                throw tour::AppTour::Failure(error);
            }
            std::printf("tour %s: every step done, overview %s\n", size.c_str(), sheet.string().c_str());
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
