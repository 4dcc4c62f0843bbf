/*
 * Sizes the stage from the screen, covers it with a native splash, and then lets the display
 * context and the app's activation drive the rest. Both of those events lead to startAnalytics and
 * startFramework, and deactivation stops what they started while keeping the main view. The
 * constructor's order matters: the market is stored before analytics reads it, and the viewport
 * and metrics are set before showSplash uses them. The splash parts and the main view are held as
 * plain pointers, so they are set to null when they are removed.
 */
#include "app/KwiboOrdavel.h"

#include "app/model/constants/GAConstants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/model/general/AnalyticsSession.h"
#include "app/model/general/Market.h"
#include "app/nativeExtensions/TAVOUtils.h"
#include "app/theme/KWTheme.h"
#include "app/view/main/MainView.h"
#include "app/view/utils/Utils.h"
#include "platform/analytics/AnalyticsTracker.h"
#include "platform/debug/DebugConsole.h"
#include "platform/device/AppInvocation.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/NativeBitmap.h"
#include "platform/display/NativeDisplayLayer.h"
#include "platform/display/NativeShape.h"
#include "platform/display/Stage.h"
#include "platform/files/Directories.h"
#include "platform/files/FileSystem.h"
#include "platform/media/BitmapDecoder.h"
#include "platform/runtime/Runtime.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenProperty.h"

#include <cmath>

namespace kwibo {

namespace {

int half(double length)
{
    // Rounds down to a whole pixel, so 301 gives 150.
    return static_cast<int>(std::floor(length / 2.0));
}

} // namespace

KwiboOrdavel::KwiboOrdavel(platform::Runtime& runtime) : _runtime(runtime)
{
    // The market first: everything after may read it from the store.
    _countryCode = Market::establish(
        runtime.store(), [] { return TAVOUtils::getInstance().getOriginCountryCode(TAVOUtils::COUNTRY_US); });

    // The native stage is unscaled and top-left aligned by construction,
    // and touches are always multi-touch here.
    platform::DisplayFramework& framework = runtime.framework();
    const int w = framework.screenWidth();
    const int h = framework.screenHeight();
    _viewPort = platform::Rectangle{0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};

    // The entry point refuses sizes the metrics cannot take, so this holds.
    _metrics = ScreenMetrics::compute(w, h).value_or(ScreenMetrics{});
    _metrics.apply();
    _stageScaleFactor = _metrics.stageScaleFactor;
    // The stage size is in stage units and the viewport in pixels; _stageScaleFactor converts the
    // first into the second.
    framework.configureStage(static_cast<float>(_metrics.stageWidth), static_cast<float>(_metrics.stageHeight),
                             _viewPort);

    // With another web API given, its server also serves the avatars.
    if (const auto& apiUrl = runtime.apiUrlOverride()) {
        // The base is copied into the function, which therefore does not depend on the runtime's
        // string. It is joined as it stands, so it has to end in a slash: "api/" gives
        // "api/avatar/{0}/{1}". The placeholders are left unfilled here.
        _avatarURL = [base = *apiUrl] { return base + "avatar/{0}/{1}"; };
    }

    // What shows through as the splash fades: the app's own background.
    runtime.stage().setColor(KWTheme::BACKGROUND_COLOR);
    showSplash();

    _connections.emplace_back(framework.contextCreated().add(*this, [this] { handleContextCreated(); }));
    _connections.emplace_back(runtime.invocation().addEventListener(platform::AppInvocation::ACTIVATE, *this,
                                                                    [this](platform::Event&) { handleActivate(); }));
    _connections.emplace_back(runtime.invocation().addEventListener(platform::AppInvocation::DEACTIVATE, *this,
                                                                    [this](platform::Event&) { handleDeactivate(); }));
}

KwiboOrdavel::~KwiboOrdavel()
{
    // The connections go first, so no event can reach a handler during the teardown. The tweens
    // follow, before the objects they move are removed, because their callbacks capture `this`.
    // Killing those of *this also cancels the delayed logo removal that hideSplash sets up.
    _connections.clear();
    _runtime.tweens().killTweensOf(*this);
    if (_splashLogo) {
        _runtime.tweens().killTweensOf(*_splashLogo);
    }
    if (_splashLayer) {
        _runtime.tweens().killTweensOf(*_splashLayer);
    }
    removeSplashLogo();
    removeSplashLayer();
    if (_mainView) {
        _runtime.stage().disposeChild(_mainView);
        _mainView = nullptr;
    }
}

void KwiboOrdavel::handleContextCreated()
{
    // An activation may already have started the framework, and a restored context arrives here
    // again; neither needs a second start.
    if (!_runtime.framework().isStarted()) {
        startAnalytics();
        startFramework();
    }
    // Once: a context restored after the device dropped it finds no splash.
    if (!_splashHiding) {
        hideSplash();
    }
}

void KwiboOrdavel::handleActivate()
{
    // Analytics goes first, so the session has been asked for before the first framework start
    // builds the main view.
    startAnalytics();
    startFramework();
}

void KwiboOrdavel::handleDeactivate()
{
    stopAnalytics();
    // _mainView stays in place, so the next activation resumes with the same view instead of
    // building a new one.
    _runtime.framework().stop();
}

void KwiboOrdavel::startFramework()
{
    _runtime.framework().start();
    if (!_mainView) {
        _mainView = _runtime.stage().emplaceChild<MainView>(_runtime, _avatarURL);
    }
}

void KwiboOrdavel::startAnalytics()
{
    // The market is read from the store, not from _countryCode; a missing entry becomes an empty
    // string.
    const std::string market = Utils::loadEncryptedString(_runtime.store(), StoreKeyConstants::COUNTRY).value_or("");
    if (AnalyticsSession::start(_runtime.analytics(), market)) {
        // Set only when a start succeeds and never cleared, so stopAnalytics does nothing before
        // the first session.
        _analytics = &_runtime.analytics();
    }
}

void KwiboOrdavel::stopAnalytics()
{
    if (_analytics) {
        _analytics->stopSession();
    }
}

void KwiboOrdavel::showSplash()
{
    platform::NativeDisplayLayer& layer = _runtime.framework().nativeLayer();
    // Added before the logo, so that the logo is drawn on top of it.
    _splashLayer =
        layer.addChild(std::make_unique<platform::NativeShape>(_viewPort.width, _viewPort.height, SPLASH_COLOR));

    const auto path = platform::Directories::applicationDirectory() / "data" / "splash" /
                      (std::string(ScreenMetrics::splashLogoName(_metrics.splashLogo)) + ".png");
    auto bytes = platform::FileSystem::readBytes(path);
    std::string error;
    platform::Bitmap bitmap;
    if (bytes) {
        bitmap = platform::BitmapDecoder::decodeNow(bytes.value(), error);
    } else {
        error = bytes.error();
    }
    // Both failures end up here, an unreadable file and undecodable bytes, since each leaves the
    // bitmap empty with its cause in `error`. _splashLogo then stays null, which the later steps
    // check for.
    if (bitmap.isEmpty()) {
        // The grey layer alone still covers the start; the app runs on.
        platform::DebugConsole::line("splash: no logo (" + error + ")");
        return;
    }
    auto logo = std::make_unique<platform::NativeBitmap>(bitmap, _metrics.splashLogoSmoothing);
    logo->setScale(static_cast<float>(_metrics.splashLogoScale));
    // Each half is rounded down separately, which keeps the position on a whole pixel: a 640 pixel
    // wide stage and a 301 pixel wide logo give 320 - 150 = 170.
    logo->setX(static_cast<float>(half(_metrics.stageWidth * _stageScaleFactor) - half(logo->width())));
    logo->setY(static_cast<float>(half(_metrics.stageHeight * _stageScaleFactor) - half(logo->height())));
    _splashLogo = layer.addChild(std::move(logo));
}

void KwiboOrdavel::hideSplash()
{
    // Set even if there is no logo or layer to animate, and never reset, so the splash is hidden a
    // single time.
    _splashHiding = true;
    platform::TweenEngine& tweens = _runtime.tweens();
    if (_splashLogo) {
        platform::NativeBitmap& logo = *_splashLogo;
        // Where the login screen centres its logo, in pixels.
        const double y = std::trunc(Utils::scaleHeight(70) * _stageScaleFactor - logo.height() / 2.0);
        // The target is the logo's top edge, hence the half height taken off: a centre at 140
        // pixels and a height of 101 give 89.5, cut to 89.
        tweens.to(logo, SPLASH_HIDE_SECONDS,
                  {platform::TweenProperty::of(logo, "y", &platform::NativeDisplayObject::y,
                                               &platform::NativeDisplayObject::setY, y)},
                  {.onComplete = [this] {
                      // The logo stays for 2 seconds after its 0.5 second move. The call is tied
                      // to *this, not to the logo, so the destructor has to kill the tweens of
                      // both.
                      _runtime.tweens().delayedCall(*this, SPLASH_LOGO_LINGER_SECONDS, [this] { removeSplashLogo(); });
                  }});
    }
    if (_splashLayer) {
        platform::NativeShape& layer = *_splashLayer;
        // Runs alongside the logo's move and removes the layer as soon as it has faded, while the
        // logo is still lingering.
        tweens.to(layer, SPLASH_HIDE_SECONDS,
                  {platform::TweenProperty::of(layer, "alpha", &platform::NativeDisplayObject::alpha,
                                               &platform::NativeDisplayObject::setAlpha, 0.0)},
                  {.onComplete = [this] { removeSplashLayer(); }});
    }
}

void KwiboOrdavel::removeSplashLayer()
{
    // The check lets both the end of the fade and the destructor call this, in whichever order
    // they come.
    if (_splashLayer) {
        _runtime.framework().nativeLayer().removeChild(_splashLayer);
        _splashLayer = nullptr;
    }
}

void KwiboOrdavel::removeSplashLogo()
{
    if (_splashLogo) {
        _runtime.framework().nativeLayer().removeChild(_splashLogo);
        _splashLogo = nullptr;
    }
}

} // namespace kwibo
