#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kwibo {
class KwiboOrdavel;
namespace platform {
class HeadlessHarness;
}
} // namespace kwibo

namespace kwibo::tour {

// The headless tour of the real app: the entry class, frame loop, HTTP
// client, store and screens against the demo web API on a loopback HTTPS
// server, driven by touches at stage points, typed text and the back key
// (a coupon typed and sent, its rating question answered, the push switch
// turned on), on virtual time.
//
// At every step worth a look (a screen settled, a dialog up) it calls
// `atStep` with the step's name ("03-login", "06c-categories", ...): the
// tour tool saves a screenshot there, the benchmarks measure. A step that
// never comes about within 20 s of real time is "failed-waiting", then a
// Failure.
class AppTour {
public:
    struct Failure : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    using StepHook = std::function<void(const std::string& step)>;

    AppTour(int width, int height, StepHook atStep);
    AppTour(const AppTour&) = delete;
    AppTour& operator=(const AppTour&) = delete;
    ~AppTour();

    // Every step, in order; throws Failure (or what `atStep` throws).
    void run();

    platform::HeadlessHarness& harness();
    KwiboOrdavel& app();

    // A debug line that reports a fault ("error", "exception", any case).
    static bool isErrorLine(std::string_view line);

private:
    class Walk;
    std::unique_ptr<Walk> walk_;
};

} // namespace kwibo::tour
