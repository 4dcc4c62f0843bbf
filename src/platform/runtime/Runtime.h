#pragma once

#include "platform/result/Result.h"
#include "platform/runtime/RuntimeOptions.h"
#include "platform/signals/Connection.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kwibo::platform {

class AnalyticsTracker;
class AppInvocation;
class BitmapDecoder;
class DisplayFramework;
class EncryptedStore;
class FrameClock;
class FrameLoop;
class HttpClient;
class ManualTimeSource;
class PngEncoder;
class SoundPlayer;
class Stage;
class SystemBrowser;
class TimeSource;
class TweenEngine;
class WebViewHost;

// The app's composition root: everything the screens stand on, built once
// by the entry point (or fresh per test by the headless harness) and torn
// down completely with it.
//
// It owns the time source (system or virtual), the frame loop with its
// frame clock and tween engine, the display framework (windowed or
// headless), the HTTP client (polled every frame), the sound player, the
// bitmap decoder and PNG encoder, the encrypted store, app invocation, the
// analytics tracker and the desktop's browser, and wires them:
// - the HTTP client and the sound player are polled in the frame's network
//   step; while a request is pending the loop waits at most one frame for
//   network activity, and with nothing pending and nothing animating it
//   draws nothing and sleeps;
// - the window's focus and minimise events become the app's "activate" and
//   "deactivate" (AppInvocation), and the launch arguments one invoke event;
// - the web view host, made from the framework's window, is pumped in the
//   network step, its next pump is a deadline of the loop, and a back key
//   pressed inside a page reaches the stage as KeyboardEvent::kBack;
// - the app's fonts are registered from the application tree, DeviceInfo
//   reports the window's pixel size and density, and the stage is sized to
//   the stage scale.
//
// Everything that needs a service is handed it: platform classes as
// explicit references, the app through its context's injector and the
// views' services; nothing reaches the runtime through a global. One
// runtime exists at a time, on the app's one thread.
class Runtime {
public:
    // The longest the loop waits for network activity while a request is
    // pending: one frame.
    static constexpr double kNetworkWaitSeconds = 1.0 / 60.0;
    static constexpr double kFrame = 1.0 / 60.0;
    // Allocations from this size up get a mapping of their own (glibc).
    static constexpr int kLargeAllocationBytes = 1 << 20;

    // A runtime, or why none could be built (the display could not start,
    // or another runtime exists). Never a half-built one.
    using Result = platform::Result<std::unique_ptr<Runtime>>;
    static Result create(RuntimeOptions options = {});

    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    // Disposes the display list, stops every transfer and sound, and puts
    // back what it set at start (fonts, DeviceInfo's screen, directories).
    ~Runtime();

    // Whether a runtime exists (while one does, create() refuses).
    static bool exists();

    const RuntimeOptions& options() const { return options_; }
    bool isHeadless() const { return options_.headless; }
    bool hasVirtualTime() const { return manualTime_ != nullptr; }

    TimeSource& timeSource() { return *time_; }
    // The virtual clock; null on system time.
    ManualTimeSource* manualTime() { return manualTime_; }
    FrameLoop& loop() { return *loop_; }
    FrameClock& frameClock() { return *frameClock_; }
    TweenEngine& tweens() { return *tweens_; }
    DisplayFramework& framework() { return *framework_; }
    Stage& stage();
    HttpClient& http() { return *http_; }
    SoundPlayer& sounds() { return *sounds_; }
    BitmapDecoder& bitmapDecoder() { return *decoder_; }
    PngEncoder& pngEncoder() { return *encoder_; }
    EncryptedStore& store() { return *store_; }
    AppInvocation& invocation() { return *invocation_; }
    AnalyticsTracker& analytics() { return *analytics_; }
    // Where web links open (the web view host's browser backend too).
    SystemBrowser& browser() { return *browser_; }
    WebViewHost& webViews() { return *webViews_; }

    // Pixels per stage point, and the bitmap assets' scale (as built).
    float stageScale() const { return stageScale_; }
    float assetScale() const { return assetScale_; }
    // The web API base URL that replaces the market's, if one was given.
    const std::optional<std::string>& apiUrlOverride() const { return options_.apiUrl; }

    // The desktop main loop: frames while there is work, sleeping otherwise,
    // until quit (the window closed or requestQuit()). Returns 0; with
    // virtual time it refuses (debug line) and returns 1.
    int run();
    void requestQuit();

    // One frame of exactly `seconds` (virtual time moves with it).
    void step(double seconds = kFrame);
    // `seconds` of frames of `frameSeconds` each; a last shorter frame makes
    // the total exact.
    void advance(double seconds, double frameSeconds = kFrame);

private:
    explicit Runtime(RuntimeOptions options);
    [[nodiscard]] bool start(std::string& error);
    std::optional<double> networkDeadline() const;
    bool waitForNetwork(double seconds);

    RuntimeOptions options_;
    float stageScale_ = 1.0f;
    float assetScale_ = 1.0f;
    // Declared in building order; torn down in reverse.
    std::unique_ptr<TimeSource> time_;
    ManualTimeSource* manualTime_ = nullptr;
    std::unique_ptr<FrameClock> frameClock_;
    std::unique_ptr<TweenEngine> tweens_;
    std::unique_ptr<FrameLoop> loop_;
    std::unique_ptr<EncryptedStore> store_;
    std::unique_ptr<AppInvocation> invocation_;
    std::unique_ptr<AnalyticsTracker> analytics_;
    std::unique_ptr<SystemBrowser> browser_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<SoundPlayer> sounds_;
    std::unique_ptr<BitmapDecoder> decoder_;
    std::unique_ptr<PngEncoder> encoder_;
    std::unique_ptr<DisplayFramework> framework_;
    // After the framework (it needs the window), gone before it.
    std::unique_ptr<WebViewHost> webViews_;
    std::vector<ScopedConnection> connections_;
    // What start() changed outside itself, to put back.
    int previousScreenWidth_ = 0;
    int previousScreenHeight_ = 0;
    double previousScreenDpi_ = 0.0;
    bool setApplicationDirectory_ = false;
    bool setStorageDirectory_ = false;
};

} // namespace kwibo::platform
