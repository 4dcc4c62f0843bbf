// Frames the real app draws while it sits idle on each screen of the tour:
// once the screen's animations have ended, 10 s of virtual time pass in
// frames of a 60th of a second, and the frames actually drawn are counted
// (goal 0), with the frames in which the loop had work and so could not
// have slept (a per-frame listener, a running tween, a frame request). A
// web page (the headless web view never loads one) arrives first.
//
//   kwibo_idle_bench [WIDTHxHEIGHT]   (default 640x1136)
#include "TourSteps.h"

#include "harness/HeadlessHarness.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/Stage.h"
#include "platform/http/HttpClient.h"
#include "platform/runtime/Runtime.h"
#include "platform/time/FrameClock.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/TweenEngine.h"
#include "platform/webview/RecordingWebView.h"
#include "platform/webview/WebViewHost.h"
#include "tour/AppTour.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace kwibo;

constexpr double kIdleSeconds = 10.0;
constexpr double kSettleSeconds = 5.0;
// A timer due this soon after the last animation still belongs to it.
constexpr double kTimerHorizon = 3.0;

struct Result {
    std::string label;
    double settled;
    // Drawn while it came to rest.
    std::uint64_t settling;
    std::uint64_t drawn;
    int awake;
    std::string why;
    // When the first frames were drawn, seconds into the idle time.
    std::string when;
};

// What keeps the loop from sleeping this frame.
std::string reasons(platform::HeadlessHarness& harness)
{
    std::string out;
    auto add = [&out](bool yes, const char* what) {
        if (yes) {
            out += out.empty() ? what : std::string(", ") + what;
        }
    };
    platform::Runtime& runtime = harness.runtime();
    add(harness.stage().hasEnterFrameListeners(), "enterFrame listeners");
    add(harness.frameClock().hasFrameListeners(), "frame clock listeners");
    add(harness.tweens().numTweens() > 0, "tweens");
    add(harness.loop().frameRequested(), "frame requested");
    add(runtime.http().hasPending(), "a request pending");
    const auto pump = runtime.webViews().secondsUntilNextPump();
    add(pump && *pump <= platform::HeadlessHarness::kFrame, "web view pumping");
    return out;
}

class IdleBench {
public:
    void measure(platform::HeadlessHarness& harness, const bench::TourSteps::Screen& screen)
    {
        const std::uint64_t reached = harness.framesDrawn();
        // Headless, a page never arrives by itself: it arrives now, and its
        // screen's loader goes as it would once the page is shown.
        for (const auto& view : harness.runtime().webViews().views()) {
            if (auto* recording = dynamic_cast<platform::RecordingWebView*>(view.get())) {
                recording->completeLoad();
            }
        }
        const double settled = bench::TourSteps::settle(harness, kSettleSeconds, kTimerHorizon);
        const std::uint64_t before = harness.framesDrawn();
        int awake = 0;
        std::string why;
        std::string when;
        int shown = 0;
        const int frames = static_cast<int>(kIdleSeconds / platform::HeadlessHarness::kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            const auto next = harness.loop().timeUntilNextWork();
            if (next && *next <= platform::HeadlessHarness::kFrame) {
                ++awake;
                if (why.empty()) {
                    why = reasons(harness);
                }
            }
            const std::uint64_t drawn = harness.framesDrawn();
            harness.step();
            if (harness.framesDrawn() > drawn && shown < 4) {
                char at[16];
                std::snprintf(at, sizeof at, "%s%.2f", shown++ == 0 ? "" : " ",
                              (i + 1) * platform::HeadlessHarness::kFrame);
                when += at;
            }
        }
        results_.push_back({screen.label, settled, before - reached, harness.framesDrawn() - before, awake, why, when});
    }

    void report() const
    {
        std::printf("idle frames per screen: once at rest (no animation, no timer due within %.0f s; at most %.0f s "
                    "waited), %.0f s of virtual time:\n",
                    kTimerHorizon, kSettleSeconds, kIdleSeconds);
        std::uint64_t total = 0;
        for (const Result& r : results_) {
            total += r.drawn;
            char settled[48];
            if (r.settled < 0) {
                std::snprintf(settled, sizeof settled, "never at rest in %.0f s", kSettleSeconds);
            } else {
                std::snprintf(settled, sizeof settled, "at rest after %.2f s, %llu frames", r.settled,
                              static_cast<unsigned long long>(r.settling));
            }
            std::printf("  %-24s drawn %4llu  awake %4d  (%s%s%s%s%s)\n", r.label.c_str(),
                        static_cast<unsigned long long>(r.drawn), r.awake, settled,
                        r.when.empty() ? "" : "; drawn at s ", r.when.c_str(),
                        r.why.empty() ? "" : "; awake for: ", r.why.c_str());
        }
        std::printf("idle frames: %llu drawn over %zu screens (goal 0)\n", static_cast<unsigned long long>(total),
                    results_.size());
    }

private:
    std::vector<Result> results_;
};

} // namespace

int main(int argc, char** argv)
{
    int width = 640;
    int height = 1136;
    if (argc > 2 || (argc > 1 && !bench::TourSteps::readSize("idle bench", argv[1], width, height))) {
        std::fprintf(stderr, "usage: kwibo_idle_bench [WIDTHxHEIGHT]\n");
        return 2;
    }
    IdleBench bench;
    const int status = bench::TourSteps::walk("idle bench", width, height, [&](auto& harness, const std::string& step) {
        const auto* screen = bench::TourSteps::find(step);
        if (screen && screen->idle) {
            bench.measure(harness, *screen);
        }
    });
    bench.report();
    return status;
}
