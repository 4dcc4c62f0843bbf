/*
 * Runs the app's tour for the benches and holds what they share around it. walk() installs a
 * console sink, builds the tour and passes the harness and step name to the bench's hook at each
 * step. The hook can look the step up with find() and wait with settle() before it measures. The
 * sink writes into a vector owned by the caller, so restoreConsole() has to run before that vector
 * is destroyed.
 */
#include "TourSteps.h"

#include "app/StartOptions.h"
#include "harness/HeadlessHarness.h"
#include "platform/debug/DebugConsole.h"
#include "tour/AppTour.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace kwibo::bench {

const std::vector<TourSteps::Screen>& TourSteps::screens()
{
    // Step names must match the tour's exactly, or find() returns null and the benches pass over
    // the screen. Being static, the table keeps the pointers from find() valid.
    static const std::vector<Screen> all{
        {"03-login", "login", true},
        {"03b-forgot-password", "forgot password", true},
        {"03c-explanation", "explanation", true},
        {"04-wrong-password", "login, wrong password", false},
        {"05-meter-side-menu", "side menu", true},
        {"06b-meter-done", "meter", true},
        {"06c-categories", "categories", true},
        {"06d-results", "results", true},
        {"07-coupon-first-visit", "coupon, first-run tip", true},
        {"08-coupon-rewards", "coupon, reward list", false},
        {"09-coupon-typed", "coupon, message typed", true},
        {"10-coupon-send", "coupon, send dialog", false},
        {"12-rating", "rating question", false},
        {"13-settings", "settings", true},
        {"16-about", "about", true},
        {"17-logged-out", "login after logout", true},
    };
    return all;
}

const TourSteps::Screen* TourSteps::find(std::string_view step)
{
    for (const Screen& s : screens()) {
        if (s.step == step) {
            return &s;
        }
    }
    return nullptr;
}

// Returns the virtual seconds waited, 0 if already at rest, or -1 if still busy at maxSeconds.
// With a horizon of 3, work due in 2 s counts as busy and work due in 10 s does not.
double TourSteps::settle(platform::HeadlessHarness& harness, double maxSeconds, double horizon)
{
    double waited = 0.0;
    while (true) {
        const auto next = harness.loop().timeUntilNextWork();
        const double soon = std::max(horizon, platform::HeadlessHarness::kFrame);
        const bool busy = (next && *next <= soon) || harness.framework().needsFrame();
        if (!busy) {
            return waited;
        }
        if (waited >= maxSeconds) {
            return -1.0;
        }
        harness.step();
        waited += platform::HeadlessHarness::kFrame;
    }
}

void TourSteps::collectErrors(std::vector<std::string>& errors)
{
    platform::DebugConsole::setSink([&errors](std::string_view line) {
        if (tour::AppTour::isErrorLine(line)) {
            errors.emplace_back(line);
        }
    });
}

void TourSteps::restoreConsole()
{
    platform::DebugConsole::setSink({});
}

bool TourSteps::readSize(const char* bench, const char* text, int& width, int& height)
{
    // The first element takes the place of the program name. Width and height are written only on
    // success, so the caller's defaults survive a bad size.
    const StartOptions options = StartOptions::parse(std::vector<std::string>{"kwibo", "--size", text});
    if (options.exitCode) {
        // The reason alone; the caller prints its own usage.
        const std::string reason = options.message.substr(0, options.message.find('\n'));
        std::fprintf(stderr, "%s: %s\n", bench, reason.c_str());
        return false;
    }
    width = options.width;
    height = options.height;
    return true;
}

int TourSteps::walk(const char* bench, int width, int height, const StepHook& onStep)
{
    std::vector<std::string> errors;
    collectErrors(errors);
    int status = 0;
    try {
        // The hook needs the tour that is still being constructed with it, so it goes through this
        // pointer, which is set before run().
        tour::AppTour* running = nullptr;
        tour::AppTour tour(width, height, [&](const std::string& step) { onStep(running->harness(), step); });
        running = &tour;
        tour.run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: the tour failed: %s\n", bench, e.what());
        status = 1;
    }
    // The tour is already destroyed here, so error lines from its teardown are collected too.
    restoreConsole();
    for (const auto& line : errors) {
        std::fprintf(stderr, "%s: error line: %s\n", bench, line.c_str());
    }
    return status;
}

} // namespace kwibo::bench
