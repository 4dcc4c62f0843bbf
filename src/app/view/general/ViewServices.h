#pragma once

#include <optional>
#include <string>

namespace kwibo::platform {
class AnalyticsTracker;
class EncryptedStore;
class FrameClock;
class Runtime;
class SoundPlayer;
class TweenEngine;
class WebViewHost;
} // namespace kwibo::platform

namespace kwibo {

// The runtime's services as the views use them: the frame clock (delayed
// builds, asset loads, per-frame work), the tween engine (slides, fades, the
// alert's close), the sound player that asset folders load their sounds
// through, the analytics tracker (page views, menu events), the web view
// host (in-app pages), the encrypted store (the country picked, first-run
// flags, push settings) and the web API base URL that replaces the market's,
// if one was given.
//
// The root view makes it once from the runtime and every view hands it on
// to the views it makes, through their constructors. It owns nothing: the
// runtime outlives the display list, which it disposes first when it goes,
// so a view may use these until its disposal has run.
struct ViewServices {
    platform::FrameClock& frameClock;
    platform::TweenEngine& tweens;
    platform::SoundPlayer& sounds;
    platform::AnalyticsTracker& analytics;
    platform::WebViewHost& webViews;
    platform::EncryptedStore& store;
    const std::optional<std::string>& apiUrlOverride;

    static ViewServices of(platform::Runtime& runtime);
};

} // namespace kwibo
