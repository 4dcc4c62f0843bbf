// Memory of the real app around the lost-password page in the real web
// view: the app at 640x1136 in a window on an X server (the webview_memory_bench
// target runs it through scripts/run-under-xvfb.sh) against the demo web
// API, the forgot-password link tapped on the login screen, the page loaded
// and painted, then the screen closed with the back key. It prints the app
// process's resident memory before the page, its peak while the page shows,
// its resident memory 5 s (real time: the engine works in real time) after
// the screen has closed, and the engine's processes' resident memory while
// the page shows. Goal: closing the page gives back what the page took,
// within 30 MiB.
//
//   kwibo_webview_memory_bench [WIDTHxHEIGHT]   (default 640x1136)
#include "TourSteps.h"

#include "app/KwiboOrdavel.h"
#include "app/model/constants/ScreenConstants.h"
#include "app/view/forgotpassword/ForgotPasswordView.h"
#include "app/view/login/LoginView.h"
#include "app/view/main/MainView.h"
#include "app/view/navigator/NavigatorView.h"
#include "demo/CouponLog.h"
#include "demo/DemoCertificates.h"
#include "demo/DemoFamily.h"
#include "demo/DemoWebApi.h"
#include "harness/HarnessOptions.h"
#include "harness/HeadlessHarness.h"
#include "harness/ShownScreen.h"
#include "loopback/TempDirectory.h"
#include "platform/device/DeviceInfo.h"
#include "platform/display/Button.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/webview/WebView.h"
#include "platform/webview/WebViewErrorEvent.h"
#include "platform/webview/WebViewHost.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace kwibo;
namespace fs = std::filesystem;
using platform::HeadlessHarness;

constexpr const char* kBench = "web view memory bench";
constexpr double kGiveBackGoalMiB = 30.0;
constexpr std::chrono::seconds kStepTimeout{30};
// Real time after the screen has closed before the last reading.
constexpr std::chrono::seconds kAfterClose{5};
// Real time the page is left showing, sampled all along.
constexpr std::chrono::seconds kShowing{3};

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A "Vm...:  1234 kB" line of /proc/<pid>/status, in MiB (0 when the process
// or the line is not there).
double statusMiB(const std::string& pid, const std::string& field)
{
    std::ifstream in("/proc/" + pid + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::strtod(line.c_str() + field.size() + 1, nullptr) / 1024.0;
        }
    }
    return 0.0;
}

double selfMiB(const std::string& field)
{
    return statusMiB("self", field);
}

// The parent of every process now running, by pid.
std::vector<std::pair<long, long>> parents()
{
    std::vector<std::pair<long, long>> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        std::getline(in, stat);
        // "pid (comm) state ppid ...": comm may hold blanks and parentheses.
        const auto close = stat.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream rest(stat.substr(close + 1));
        std::string state;
        long ppid = 0;
        if (rest >> state >> ppid) {
            out.emplace_back(std::stol(name), ppid);
        }
    }
    return out;
}

struct Children {
    int count = 0;
    double rssMiB = 0.0;
    std::string names;
};

// Every process below this one (the engine's web and network processes, and
// any sandbox launcher between), with their resident memory summed.
Children descendants()
{
    const auto all = parents();
    std::vector<long> found{static_cast<long>(getpid())};
    for (std::size_t i = 0; i < found.size(); ++i) {
        for (const auto& [pid, ppid] : all) {
            if (ppid == found[i]) {
                found.push_back(pid);
            }
        }
    }
    Children c;
    for (std::size_t i = 1; i < found.size(); ++i) {
        const std::string pid = std::to_string(found[i]);
        std::ifstream comm("/proc/" + pid + "/comm");
        std::string name;
        std::getline(comm, name);
        ++c.count;
        c.rssMiB += statusMiB(pid, "VmRSS");
        c.names += (c.names.empty() ? "" : ", ") + name;
    }
    return c;
}

struct Figures {
    double before = 0.0;
    double beforeHwm = 0.0;
    double peakSampled = 0.0;
    double peakHwm = 0.0;
    double showing = 0.0;
    Children engine;
    double afterClose = 0.0;
    double afterCloseAnon = 0.0;
    double afterCloseFile = 0.0;
    double beforeAnon = 0.0;
    double beforeFile = 0.0;
    std::size_t viewsAfterClose = 0;
    Children engineAfterClose;
};

class Bench {
public:
    Bench(int width, int height, demo::DemoWebApi& api, const demo::DemoCertificates& certificates,
          const fs::path& storage)
    {
        HarnessOptions o = HarnessOptions::appScreen(width, height)
                               .inWindow()
                               .unstarted()
                               .webApi(api.server().url("/"))
                               .trusting(certificates.caFile())
                               .storage(storage);
        o.runtime.screenDpi = platform::DeviceInfo::kDefaultScreenDpi;
        harness_ = std::make_unique<HeadlessHarness>(o);
        if (harness_->runtime().webViews().backend() != platform::WebViewHost::Backend::Embedded) {
            const char* driver = SDL_GetCurrentVideoDriver();
            throw Failure(std::string("no X11 window to embed the page in (SDL's video driver is ") +
                          (driver != nullptr ? driver : "none") + "): run it through scripts/run-under-xvfb.sh");
        }
        app_ = std::make_unique<KwiboOrdavel>(harness_->runtime());
    }
    ~Bench()
    {
        app_.reset();
        harness_.reset();
    }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    // Opens the page once and closes it; `f` gets what was measured.
    void run(Figures& f, bool measure)
    {
        harness_->step(0.0);
        until("the login screen", [&] {
            return idleOn(ScreenConstants::SCREEN_LOGIN) && login() != nullptr && app_->splashLogo() == nullptr &&
                   app_->splashLayer() == nullptr;
        });
        // The login screen at rest for a moment: its own work done.
        wait(std::chrono::seconds(1));
        if (measure) {
            f.before = selfMiB("VmRSS");
            f.beforeAnon = selfMiB("RssAnon");
            f.beforeFile = selfMiB("RssFile");
            f.beforeHwm = selfMiB("VmHWM");
        }

        platform::Button* link = login()->forgotPasswordArea();
        if (link == nullptr) {
            throw Failure("the login screen has no forgot-password link");
        }
        const platform::Rectangle r = link->getBounds(&harness_->stage());
        harness_->tap(r.x + r.width / 2.0f, r.y + r.height / 2.0f);
        until("the forgot-password screen", [&] { return page() != nullptr && page()->webView() != nullptr; });
        ForgotPasswordView* view = page();
        auto failure = std::make_shared<std::string>();
        {
            const std::shared_ptr<platform::WebView> web = view->webView();
            web->addEventListener(platform::WebView::ERROR, [failure](platform::Event& e) {
                const auto* error = dynamic_cast<platform::WebViewErrorEvent*>(&e);
                *failure = error != nullptr && !error->message().empty() ? error->message() : "no reason given";
            });
        }
        until("\"complete\" from the lost-password page", [&] {
            if (!failure->empty()) {
                throw Failure("the lost-password page did not load: " + *failure);
            }
            sample(f);
            return page() == view && navigator()->isIdle() && !view->isLoaderShowing();
        });
        // The page painted and left showing a while, sampled all along.
        const auto shownAt = std::chrono::steady_clock::now();
        harness_->runUntil(
            [&] {
                sample(f);
                return std::chrono::steady_clock::now() - shownAt >= kShowing;
            },
            kShowing + std::chrono::seconds(1));
        if (measure) {
            f.showing = selfMiB("VmRSS");
            f.peakHwm = selfMiB("VmHWM");
            f.engine = descendants();
        }

        harness_->keyDown(platform::KeyboardEvent::kBack);
        until("back on the login screen", [&] { return idleOn(ScreenConstants::SCREEN_LOGIN) && login() != nullptr; });
        wait(kAfterClose);
        if (measure) {
            f.afterClose = selfMiB("VmRSS");
            f.afterCloseAnon = selfMiB("RssAnon");
            f.afterCloseFile = selfMiB("RssFile");
            f.viewsAfterClose = harness_->runtime().webViews().viewCount();
            f.engineAfterClose = descendants();
        }
    }

private:
    void sample(Figures& f) { f.peakSampled = std::max(f.peakSampled, selfMiB("VmRSS")); }

    NavigatorView* navigator() const { return ShownScreen::navigator(*app_); }
    LoginView* login() const { return ShownScreen::as<LoginView>(*app_); }
    ForgotPasswordView* page() const { return ShownScreen::as<ForgotPasswordView>(*app_); }
    bool idleOn(const std::string& id) const { return ShownScreen::settledOn(*app_, id); }
    void until(const std::string& what, const std::function<bool()>& done)
    {
        if (!harness_->runUntil(done, kStepTimeout)) {
            throw Failure("no " + what + " within " + std::to_string(kStepTimeout.count()) + " s");
        }
    }
    // Frames (and the engine's pumps) for that long in real time.
    void wait(std::chrono::seconds span)
    {
        const auto from = std::chrono::steady_clock::now();
        harness_->runUntil([&] { return std::chrono::steady_clock::now() - from >= span; },
                           span + std::chrono::seconds(1));
    }

    std::unique_ptr<HeadlessHarness> harness_;
    std::unique_ptr<KwiboOrdavel> app_;
};

const char* verdict(bool met)
{
    return met ? "met" : "NOT met";
}

} // namespace

int main(int argc, char** argv)
{
    int width = 640;
    int height = 1136;
    if (argc > 2 || (argc == 2 && !bench::TourSteps::readSize(kBench, argv[1], width, height))) {
        std::fprintf(stderr, "usage: kwibo_webview_memory_bench [WIDTHxHEIGHT]\n");
        return 2;
    }
    if (std::getenv("KWIBO_NO_XVFB") != nullptr) {
        std::printf("%s: xvfb-run is not installed, so no web view to measure\n", kBench);
        return 0;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s: SDL's video cannot start: %s\n", kBench, SDL_GetError());
        return 1;
    }
    std::vector<std::string> errors;
    bench::TourSteps::collectErrors(errors);
    Figures first;
    Figures second;
    int status = 0;
    try {
        loopback::TempDirectory state;
        demo::DemoCertificates certificates(state.path() / "demo");
        demo::CouponLog coupons;
        demo::DemoWebApi api(certificates.serverCertFile(), certificates.serverKeyFile(), 0,
                             demo::DemoFamily::standard(), coupons, demo::DemoWebApi::Settings{});
        Bench bench(width, height, api, certificates, state.path() / "storage");
        bench.run(first, true);
        // A second open in the same process: it must load again, and what a
        // second page keeps shows whether the first one's memory is reused.
        bench.run(second, true);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", kBench, e.what());
        status = 1;
    }
    bench::TourSteps::restoreConsole();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    for (const auto& line : errors) {
        std::fprintf(stderr, "%s: error line: %s\n", kBench, line.c_str());
    }
    if (status != 0) {
        return status;
    }
    const double tookFirst = std::max(first.peakSampled, first.showing) - first.before;
    const double keptFirst = first.afterClose - first.before;
    const double keptSecond = second.afterClose - first.before;
    std::printf("web view memory, %dx%d, the app process (MiB):\n", width, height);
    std::printf("  before the page (login screen at rest): resident %.1f (%.1f private + %.1f of files)\n",
                first.before, first.beforeAnon, first.beforeFile);
    std::printf("  while the page shows: peak %.1f sampled, high-water mark %.1f (%.1f before it); the page "
                "took %.1f\n",
                first.peakSampled, first.peakHwm, first.beforeHwm, tookFirst);
    std::printf("  the engine's %d processes while it shows: resident %.1f (%s)\n", first.engine.count,
                first.engine.rssMiB, first.engine.names.c_str());
    std::printf("  %lld s after the screen closed: resident %.1f (%.1f private + %.1f of files), %+.1f against "
                "before; %zu views left; %d engine processes, %.1f resident\n",
                static_cast<long long>(kAfterClose.count()), first.afterClose, first.afterCloseAnon,
                first.afterCloseFile, keptFirst, first.viewsAfterClose, first.engineAfterClose.count,
                first.engineAfterClose.rssMiB);
    std::printf("  closing gives back what the page took, within %.0f MiB: kept %.1f of %.1f (goal %s)\n",
                kGiveBackGoalMiB, keptFirst, tookFirst, verdict(keptFirst <= kGiveBackGoalMiB));
    std::printf("  the page opened again: peak %.1f, engine %.1f in %d processes; %lld s after it closed: "
                "resident %.1f, %+.1f against before the first (goal %s)\n",
                std::max(second.peakSampled, second.showing), second.engine.rssMiB, second.engine.count,
                static_cast<long long>(kAfterClose.count()), second.afterClose, keptSecond,
                verdict(keptSecond <= kGiveBackGoalMiB));
    return 0;
}
