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
// load their sounds through. The entry point, a tool or a test installs them
// for as long as it runs; the views reach them only through here.
class ViewRuntime {
public:
    // Installs the clocks until it goes; the one installed before comes back
    // then. The clocks must outlive it.
    class Installation {
    public:
        Installation(platform::FrameClock& frameClock, platform::TweenEngine& tweens,
                     platform::SoundPlayer* sounds = nullptr);
        Installation(const Installation&) = delete;
        Installation& operator=(const Installation&) = delete;
        ~Installation();

    private:
        platform::FrameClock* previousFrameClock_;
        platform::TweenEngine* previousTweens_;
        platform::SoundPlayer* previousSounds_;
    };

    static bool isInstalled() { return _frameClock != nullptr; }
    // A std::logic_error when nothing is installed: a view was made outside
    // a running app.
    static platform::FrameClock& frameClock();
    static platform::TweenEngine& tweens();
    // May be null: folders then load without their sounds.
    static platform::SoundPlayer* soundPlayer() { return _sounds; }

private:
    static inline platform::FrameClock* _frameClock = nullptr;
    static inline platform::TweenEngine* _tweens = nullptr;
    static inline platform::SoundPlayer* _sounds = nullptr;
};

} // namespace kwibo
