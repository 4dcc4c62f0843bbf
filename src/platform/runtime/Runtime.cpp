#include "platform/runtime/Runtime.h"

#include "platform/analytics/AnalyticsTracker.h"
#include "platform/debug/DebugConsole.h"
#include "platform/device/AppInvocation.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/SystemBrowser.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/EventType.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/Stage.h"
#include "platform/files/Directories.h"
#include "platform/http/HttpClient.h"
#include "platform/media/BitmapDecoder.h"
#include "platform/media/PngEncoder.h"
#include "platform/media/SoundPlayer.h"
#include "platform/store/EncryptedStore.h"
#include "platform/text/TextUtils.h"
#include "platform/time/FrameClock.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/ManualTimeSource.h"
#include "platform/time/SystemTimeSource.h"
#include "platform/tween/TweenEngine.h"
#include "platform/webview/WebViewHost.h"

#include <SDL.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string_view>
#include <system_error>
#include <utility>

namespace kwibo::platform {

namespace {

// Whether a runtime exists: the one-at-a-time rule, and no way to the
// runtime itself (whoever needs it is handed it).
bool gExists = false;

// Zero, negative, infinite and NaN values all become 1; stageScale_ is later used as a divisor.
float positiveOr1(float value)
{
    return std::isfinite(value) && value > 0.0f ? value : 1.0f;
}

// The host of an absolute URL: between "://" and the next '/', ':' or '?'
// (an IPv6 address keeps its brackets).
std::string hostOf(const std::string& url)
{
    const auto start = url.find("://");
    if (start == std::string::npos) {
        return {};
    }
    const auto from = start + 3;
    // The colons inside an IPv6 address would otherwise end the host too early. A bracket that is
    // never closed gives an empty host.
    if (url.compare(from, 1, "[") == 0) {
        const auto close = url.find(']', from);
        return close == std::string::npos ? std::string{} : url.substr(from, close - from + 1);
    }
    const auto end = url.find_first_of("/:?#", from);
    return url.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

} // namespace

Runtime::Result Runtime::create(RuntimeOptions options)
{
    if (gExists) {
        return Result::failure("a runtime exists already");
    }
    std::unique_ptr<Runtime> runtime(new Runtime(std::move(options)));
    std::string error;
    if (!runtime->start(error)) {
        DebugConsole::line("Runtime: " + error);
        return Result::failure(std::move(error));
    }
    return Result::success(std::move(runtime));
}

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options))
{
    gExists = true;
}

bool Runtime::exists()
{
    return gExists;
}

Stage& Runtime::stage()
{
    return framework_->stage();
}

bool Runtime::start(std::string& error)
{
#ifdef __GLIBC__
    // Images (a screen's pictures, their uploaded copies) each in a mapping
    // of their own, given back to the system when the screen goes. glibc
    // otherwise raises its mapping threshold with the first large block
    // freed, and the images after it land on the heap, where what a closed
    // screen frees stays resident for good.
    mallopt(M_MMAP_THRESHOLD, kLargeAllocationBytes);
#endif
    stageScale_ = positiveOr1(options_.stageScale);
    assetScale_ = positiveOr1(options_.assetScale);

    if (options_.virtualTime) {
        auto manual = std::make_unique<ManualTimeSource>();
        manualTime_ = manual.get();
        time_ = std::move(manual);
    } else {
        time_ = std::make_unique<SystemTimeSource>();
    }
    frameClock_ = std::make_unique<FrameClock>();
    tweens_ = std::make_unique<TweenEngine>();
    loop_ = std::make_unique<FrameLoop>(*time_, *frameClock_, *tweens_);

    if (!options_.applicationDirectory.empty()) {
        Directories::setApplicationDirectory(options_.applicationDirectory);
        setApplicationDirectory_ = true;
    }
    if (!options_.storageDirectory.empty()) {
        Directories::setStorageDirectory(options_.storageDirectory);
        setStorageDirectory_ = true;
    }
    store_ = options_.persistentStore ? EncryptedStore::openDefault() : EncryptedStore::inMemory();
    invocation_ = std::make_unique<AppInvocation>();
    analytics_ = std::make_unique<AnalyticsTracker>();
    browser_ = std::make_unique<SystemBrowser>();

    if (options_.apiUrl) {
        // The app posts to the base URL followed by a method path, over HTTPS only.
        std::string& url = *options_.apiUrl;
        if (!TextUtils::startsWithNoCase(url, "https://") || url.size() <= std::string_view("https://").size()) {
            error = "the API URL " + url + " is not an https:// URL";
            return false;
        }
        if (url.back() != '/') {
            url += '/';
        }
    }
    HttpClientConfig http = options_.http;
    if (!options_.caFile.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(options_.caFile, ec)) {
            error = "the CA file " + options_.caFile + " is not a readable file";
            return false;
        }
        http.caBundle = options_.caFile;
    }
    http_ = std::make_unique<HttpClient>(std::move(http));
    sounds_ = options_.sound ? std::make_unique<SoundPlayer>(options_.audioDriver) : SoundPlayer::silent();
    decoder_ = std::make_unique<BitmapDecoder>(*frameClock_);
    encoder_ = std::make_unique<PngEncoder>(*frameClock_);

    DisplayFrameworkOptions display;
    display.width = options_.pixelWidth;
    display.height = options_.pixelHeight;
    display.title = options_.title;
    display.headless = options_.headless;
    display.preferGpu = options_.preferGpu;
    auto created = DisplayFramework::create(std::move(display));
    if (!created) {
        error = "the display cannot start: " + created.error();
        return false;
    }
    framework_ = std::move(created).value();
    const auto w = static_cast<float>(framework_->screenWidth());
    const auto h = static_cast<float>(framework_->screenHeight());
    framework_->configureStage(w / stageScale_, h / stageScale_, Rectangle{0, 0, w, h});
    framework_->stage().setColor(options_.stageColor);
    framework_->attach(*loop_);
    webViews_ = std::make_unique<WebViewHost>(framework_->window(), *browser_);
    if (!options_.caFile.empty() && options_.apiUrl) {
        // The demo server's pages (e.g. the lost-password page) are signed
        // by the same authority as its API.
        webViews_->trustAuthorityForHost(options_.caFile, hostOf(*options_.apiUrl));
    }
    connections_.emplace_back(framework_->activated().add([this] { invocation_->activate(); }));
    connections_.emplace_back(framework_->deactivated().add([this] { invocation_->deactivate(); }));
    // The sound player frees ended plays here rather than on the frame
    // clock, where a listener would keep the loop from ever sleeping.
    // The HTTP client is first polled (and so libcurl first loaded) on the
    // second frame: start-up presents its first frame without paying for
    // curl, and a request made meanwhile goes out a frame later.
    connections_.emplace_back(loop_->onNetworkPoll().add([this] {
        if (loop_->frameCount() > 1) {
            http_->poll();
        }
        sounds_->poll();
        webViews_->pump();
    }));
    connections_.emplace_back(loop_->addDeadlineSource([this] { return networkDeadline(); }));
    connections_.emplace_back(loop_->addDeadlineSource([this] { return webViews_->secondsUntilNextPump(); }));
    connections_.emplace_back(webViews_->backPressed().add(
        [this] { framework_->stage().dispatchKey(EventType::KeyDown, KeyboardEvent::kBack); }));

    previousScreenWidth_ = DeviceInfo::screenWidth();
    previousScreenHeight_ = DeviceInfo::screenHeight();
    previousScreenDpi_ = DeviceInfo::screenDpi();
    double dpi = options_.screenDpi;
    if (!(std::isfinite(dpi) && dpi > 0.0)) {
        dpi = framework_->displayDpi().value_or(DeviceInfo::kDefaultScreenDpi);
    }
    if (!DeviceInfo::setScreenSize(framework_->screenWidth(), framework_->screenHeight()) ||
        !DeviceInfo::setScreenDpi(dpi)) {
        error = "the display reports no usable screen size or density";
        return false;
    }

    DebugConsole::line("Runtime: application tree " + Directories::applicationDirectory().string());
    if (!FontRegistry::registerAppFonts(Directories::applicationDirectory().string())) {
        DebugConsole::line("Runtime: the app's font is missing from the application tree; text falls back");
    }
    invocation_->invoke(options_.launchArguments);
    if (options_.startFramework) {
        framework_->start();
    }
    return true;
}

Runtime::~Runtime()
{
    connections_.clear();
    // The display list first: what it disposes may still call the clocks,
    // the HTTP client or the sound player.
    webViews_.reset();
    framework_.reset();
    encoder_.reset();
    decoder_.reset();
    sounds_.reset();
    http_.reset();
    if (previousScreenWidth_ > 0) {
        FontRegistry::reset();
        // Values DeviceInfo itself held before, so they are accepted again.
        static_cast<void>(DeviceInfo::setScreenSize(previousScreenWidth_, previousScreenHeight_));
        static_cast<void>(DeviceInfo::setScreenDpi(previousScreenDpi_));
    }
    if (setApplicationDirectory_) {
        Directories::setApplicationDirectory({});
    }
    if (setStorageDirectory_) {
        Directories::setStorageDirectory({});
    }
    gExists = false;
}

std::optional<double> Runtime::networkDeadline() const
{
    if (loop_->frameCount() == 0 || !http_->hasPending()) {
        return std::nullopt;
    }
    const double curl = std::chrono::duration<double>(http_->nextTimeout()).count();
    return std::min(kNetworkWaitSeconds, std::max(0.0, curl));
}

bool Runtime::waitForNetwork(double seconds)
{
    if (loop_->frameCount() == 0 || !http_->hasPending()) {
        return false;
    }
    // Input already waiting is handled at once; otherwise the network can
    // wake the loop early, and input waits for at most one frame.
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) {
        return true;
    }
    const double wait = std::min(seconds, kNetworkWaitSeconds);
    http_->waitForActivity(std::chrono::milliseconds(static_cast<long long>(std::ceil(wait * 1000.0))));
    return true;
}

int Runtime::run()
{
    if (manualTime_ != nullptr) {
        DebugConsole::line("Runtime: run() needs system time; a virtual-time runtime moves by step() and advance()");
        return 1;
    }
    return framework_->run(*loop_, [this](double seconds) { return waitForNetwork(seconds); });
}

void Runtime::requestQuit()
{
    framework_->requestQuit();
}

void Runtime::step(double seconds)
{
    loop_->step(seconds);
}

void Runtime::advance(double seconds, double frameSeconds)
{
    // The negated comparisons also reject NaN, which would pass a plain `<= 0` test.
    if (!(seconds > 0.0) || !(frameSeconds > 0.0) || !std::isfinite(seconds) || !std::isfinite(frameSeconds)) {
        return;
    }
    // The small addend keeps a quotient such as 5.9999999999 from losing a frame. For 0.04 s at
    // 1/60 s the quotient is 2.4, giving two whole frames and a last one of about 0.0067 s.
    const auto whole = static_cast<long long>(std::floor(seconds / frameSeconds + 1e-9));
    for (long long i = 0; i < whole; ++i) {
        step(frameSeconds);
    }
    const double rest = seconds - static_cast<double>(whole) * frameSeconds;
    // Rounding can leave a tiny or slightly negative rest, which must not become a frame of its
    // own.
    if (rest > 1e-9) {
        step(rest);
    }
}

} // namespace kwibo::platform
