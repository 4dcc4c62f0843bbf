#pragma once

#include "app/model/constants/ScreenMetrics.h"
#include "platform/display/Rectangle.h"
#include "platform/signals/Connection.h"
#include "platform/signals/Trackable.h"

#include <functional>
#include <string>
#include <vector>

namespace kwibo::platform {
class AnalyticsTracker;
class NativeBitmap;
class NativeShape;
class Runtime;
} // namespace kwibo::platform

namespace kwibo {

class MainView;

// The app's entry: built once, right after the runtime, it fixes the market
// and the screen metrics, shows the native splash until the display context
// exists and then hands over to the login screen's logo, and ties the
// analytics session and rendering to the app's activation.
//
// The root view is created the first time the framework starts, whichever
// of "context created" and "activate" comes first.
class KwiboOrdavel : public platform::Trackable {
public:
    static constexpr std::uint32_t SPLASH_COLOR = 0xE2E0D3;
    static constexpr double SPLASH_HIDE_SECONDS = 0.5;
    static constexpr double SPLASH_LOGO_LINGER_SECONDS = 2.0;

    // The runtime must outlive the entry class.
    explicit KwiboOrdavel(platform::Runtime& runtime);
    ~KwiboOrdavel() override;
    KwiboOrdavel(const KwiboOrdavel&) = delete;
    KwiboOrdavel& operator=(const KwiboOrdavel&) = delete;

    const std::string& market() const { return _countryCode; }
    const ScreenMetrics& metrics() const { return _metrics; }
    const platform::Rectangle& viewPort() const { return _viewPort; }
    // Null until the framework first started.
    MainView* mainView() const { return _mainView; }
    // The splash's parts while they are on the native layer, else null.
    platform::NativeShape* splashLayer() const { return _splashLayer; }
    platform::NativeBitmap* splashLogo() const { return _splashLogo; }

private:
    void handleContextCreated();
    void handleActivate();
    void handleDeactivate();
    void startFramework();
    void startAnalytics();
    void stopAnalytics();
    void showSplash();
    void hideSplash();
    void removeSplashLayer();
    void removeSplashLogo();

    platform::Runtime& _runtime;
    std::string _countryCode;
    ScreenMetrics _metrics;
    platform::Rectangle _viewPort;
    double _stageScaleFactor = 1.0;
    platform::NativeShape* _splashLayer = nullptr;
    platform::NativeBitmap* _splashLogo = nullptr;
    // Set once a session has been started.
    platform::AnalyticsTracker* _analytics = nullptr;
    bool _splashHiding = false;
    MainView* _mainView = nullptr;
    // Where the root view's avatar loader finds the children's pictures
    // (empty: the stored market's host).
    std::function<std::string()> _avatarURL;
    std::vector<platform::ScopedConnection> _connections;
};

} // namespace kwibo
