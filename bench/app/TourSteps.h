#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kwibo::platform {
class HeadlessHarness;
}

namespace kwibo::bench {

// The tour's steps the app benchmarks measure: one per screen (and per
// dialog over a screen) the tour reaches, by the tour's step names.
class TourSteps {
public:
    struct Screen {
        std::string step;
        std::string label;
        // Left alone for 10 s by the idle benchmark (a screen the user may
        // sit on; an open list or a dialog is measured for frames only).
        bool idle;
    };

    static const std::vector<Screen>& screens();
    // The screen measured at `step`, or null.
    static const Screen* find(std::string_view step);

    // Frames of one 60th of a second until nothing animates (no tween, no
    // per-frame listener, no frame request, nothing to draw) and no timer
    // is due within `horizon` seconds (the delayed end of an animation, such
    // as a logo removed after it lingered), at most `maxSeconds`. The
    // virtual seconds that took, or a negative number when it never came to
    // rest.
    static double settle(platform::HeadlessHarness& harness, double maxSeconds, double horizon = 0.0);

    // Debug lines go to `errors` when they report a fault, nowhere
    // otherwise (a benchmark's output is its figures).
    static void collectErrors(std::vector<std::string>& errors);
    static void restoreConsole();

    // WIDTHxHEIGHT by the app's own --size rule; false, with the reason on
    // standard error under the bench's name, otherwise.
    static bool readSize(const char* bench, const char* text, int& width, int& height);

    using StepHook = std::function<void(platform::HeadlessHarness& harness, const std::string& step)>;
    // One tour of the real app at width x height, `onStep` called at each
    // step. The debug lines that report a fault are printed after it. 0 when
    // the tour ran to its end, 1 when it failed.
    static int walk(const char* bench, int width, int height, const StepHook& onStep);
};

} // namespace kwibo::bench
