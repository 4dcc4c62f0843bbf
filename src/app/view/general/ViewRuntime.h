#pragma once

namespace kwibo::platform {
class FrameClock;
class SoundPlayer;
class TweenEngine;
} // namespace kwibo::platform

namespace kwibo {

// The clocks that views made without arguments run on: the display list's
// frame clock (delayed builds, asset loads, per-frame work), the tween engine
// (slides, fades, the alert's close) and the sound player that asset folders
// load their sounds through. They are the running app's (Runtime::current()):
// a std::logic_error when no runtime exists, i.e. a view was made outside a
// running app.
class ViewRuntime {
public:
    // Whether a runtime runs (disposal late at teardown may find none).
    static bool isInstalled();
    static platform::FrameClock& frameClock();
    static platform::TweenEngine& tweens();
    static platform::SoundPlayer* soundPlayer();
};

} // namespace kwibo
