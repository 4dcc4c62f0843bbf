// Draws the forgot-password screen as a parent reaches it from the login
// screen, with the demo server's lost-password page really loaded in the
// embedded web view, at the five screen sizes: the
// real app against the demo web API on loopback, in a window on a virtual X
// server (the "screens" target runs it through scripts/run-under-xvfb.sh),
// read back from the X server together with the page. One PNG per size in
// the folder given.
#include "GalleryMain.h"
#include "ScreenGallery.h"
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
#include "harness/X11WindowCapture.h"
#include "loopback/TempDirectory.h"
#include "platform/device/DeviceInfo.h"
#include "platform/display/Button.h"
#include "platform/display/DisplayFramework.h"
#include "platform/webview/WebView.h"
#include "platform/webview/WebViewErrorEvent.h"
#include "platform/webview/WebViewHost.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kwibo {
namespace {

namespace fs = std::filesystem;
using platform::HeadlessHarness;

constexpr const char* kTool = "forgot-password gallery";
// Real time, bounded: the app's own steps run on virtual time, the page
// loads and paints in WebKit's processes.
constexpr std::chrono::seconds kStepTimeout{20};
// WebKit has painted once the page's pixels stay the same this many frames.
constexpr int kSteadyFrames = 10;

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The page's rows of a capture: not one flat colour (WebKit's empty window).
bool showsContent(const platform::Bitmap& frame, int top)
{
    const std::uint32_t first = frame.getPixel32(0, top);
    for (int y = top; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (frame.getPixel32(x, y) != first) {
                return true;
            }
        }
    }
    return false;
}

class ForgotPasswordScene {
public:
    ForgotPasswordScene(ScreenGallery::Size size, demo::DemoWebApi& api, const demo::DemoCertificates& certificates,
                        const fs::path& storage)
    {
        // The app's requests and the page trust the demo's authority.
        HarnessOptions o = HarnessOptions::appScreen(size.width, size.height)
                               .inWindow()
                               .unstarted()
                               .webApi(api.server().url("/"))
                               .trusting(certificates.caFile())
                               .storage(storage);
        // A phone's density, as the headless screenshots have it, not the
        // virtual X server's.
        o.runtime.screenDpi = platform::DeviceInfo::kDefaultScreenDpi;
        harness_ = std::make_unique<HeadlessHarness>(o);
        if (harness_->runtime().webViews().backend() != platform::WebViewHost::Backend::Embedded) {
            const char* driver = SDL_GetCurrentVideoDriver();
            throw Failure(std::string("no X11 window to embed the page in (SDL's video driver is ") +
                          (driver != nullptr ? driver : "none") +
                          "): run it through scripts/run-under-xvfb.sh, as the screens target does");
        }
        app_ = std::make_unique<KwiboOrdavel>(harness_->runtime());
    }
    ~ForgotPasswordScene()
    {
        app_.reset();
        harness_.reset();
    }
    ForgotPasswordScene(const ForgotPasswordScene&) = delete;
    ForgotPasswordScene& operator=(const ForgotPasswordScene&) = delete;

    // From the splash to the login screen, its forgot-password link tapped,
    // the page loaded and painted; what the screen shows then.
    platform::Bitmap show()
    {
        harness_->step(0.0);
        // The splash's logo lingers over the login screen's own for a while.
        until("the login screen", [&] {
            return idleOn(ScreenConstants::SCREEN_LOGIN) && login() && app_->splashLogo() == nullptr &&
                   app_->splashLayer() == nullptr;
        });
        platform::Button* link = login()->forgotPasswordArea();
        if (link == nullptr) {
            throw Failure("the login screen has no forgot-password link");
        }
        const platform::Rectangle r = link->getBounds(&harness_->stage());
        harness_->tap(r.x + r.width / 2.0f, r.y + r.height / 2.0f);

        until("the forgot-password screen", [&] { return page() != nullptr && page()->webView() != nullptr; });
        ForgotPasswordView* view = page();
        const std::shared_ptr<platform::WebView> web = view->webView();
        // The view outlives this call: its listener shares what it heard.
        auto failure = std::make_shared<std::string>();
        web->addEventListener(platform::WebView::ERROR, [failure](platform::Event& e) {
            const auto* error = dynamic_cast<platform::WebViewErrorEvent*>(&e);
            *failure = error != nullptr && !error->message().empty() ? error->message() : "no reason given";
        });
        // "complete" takes the busy indicator away.
        until("\"complete\" from " + web->url(), [&] {
            if (!failure->empty()) {
                throw Failure("the page " + web->url() + " did not load: " + *failure);
            }
            return page() == view && navigator()->isIdle() && !view->isLoaderShowing();
        });

        const int top = web->viewport().pixels().y;
        platform::Bitmap last;
        int steady = 0;
        until("the page painted", [&] {
            harness_->renderNow();
            auto shot = platform::X11WindowCapture::capture(harness_->framework().window());
            if (!shot.error.empty()) {
                throw Failure("cannot read the window back: " + shot.error);
            }
            steady = !last.isEmpty() && shot.bitmap.pixels() == last.pixels() ? steady + 1 : 0;
            last = std::move(shot.bitmap);
            return steady >= kSteadyFrames && showsContent(last, top);
        });
        return last;
    }

    void save(const platform::Bitmap& frame, const fs::path& file)
    {
        if (const std::string error = platform::HeadlessHarness::writePng(frame, file.string()); !error.empty()) {
            throw Failure(error);
        }
        if (!ScreenGallery::textsFit(kTool, *harness_, file.filename().string())) {
            throw Failure("a text does not fit its box");
        }
    }

private:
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

    std::unique_ptr<HeadlessHarness> harness_;
    std::unique_ptr<KwiboOrdavel> app_;
};

int run(const fs::path& out)
{
    if (std::getenv("KWIBO_NO_XVFB") != nullptr) {
        std::printf("%s: xvfb-run is not installed, so no screenshots of the page in the web view\n", kTool);
        return 0;
    }
    // SDL's video starts once for both sizes: started again after a quit it
    // fails now and then ("x11 not available") on a busy machine.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s: SDL's video cannot start: %s\n", kTool, SDL_GetError());
        return 1;
    }
    struct Video {
        ~Video() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    } video;
    fs::create_directories(out);
    loopback::TempDirectory state;
    // One demo server for both sizes, on a free loopback port.
    demo::DemoCertificates certificates(state.path() / "demo");
    demo::CouponLog coupons;
    demo::DemoWebApi api(certificates.serverCertFile(), certificates.serverKeyFile(), 0, demo::DemoFamily::standard(),
                         coupons, demo::DemoWebApi::Settings{});
    const auto& sizes = ScreenGallery::phoneSizes();
    for (const auto& size : sizes) {
        const auto started = std::chrono::steady_clock::now();
        const fs::path file = ScreenGallery::fileFor(out, "forgot-password", size);
        try {
            ForgotPasswordScene scene(size, api, certificates, state.path() / ("storage-" + file.stem().string()));
            scene.save(scene.show(), file);
        } catch (const Failure& e) {
            std::fprintf(stderr, "%s: %dx%d: %s\n", kTool, size.width, size.height, e.what());
            return 1;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        std::printf("%s: %s in %.1f s\n", kTool, file.c_str(), took.count());
    }
    return 0;
}

} // namespace
} // namespace kwibo

int main(int argc, char** argv)
{
    return kwibo::screens::galleryMain(argc, argv, kwibo::kTool, kwibo::run);
}
