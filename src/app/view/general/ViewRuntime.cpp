#include "app/view/general/ViewRuntime.h"

#include <stdexcept>

namespace kwibo {

ViewRuntime::Installation::Installation(platform::FrameClock& frameClock, platform::TweenEngine& tweens,
                                        platform::SoundPlayer* sounds)
    : previousFrameClock_(_frameClock), previousTweens_(_tweens), previousSounds_(_sounds)
{
    _frameClock = &frameClock;
    _tweens = &tweens;
    _sounds = sounds;
}

ViewRuntime::Installation::~Installation()
{
    _frameClock = previousFrameClock_;
    _tweens = previousTweens_;
    _sounds = previousSounds_;
}

platform::FrameClock& ViewRuntime::frameClock()
{
    if (_frameClock == nullptr) {
        throw std::logic_error("ViewRuntime: no frame clock installed (a view was made outside a running app)");
    }
    return *_frameClock;
}

platform::TweenEngine& ViewRuntime::tweens()
{
    if (_tweens == nullptr) {
        throw std::logic_error("ViewRuntime: no tween engine installed (a view was made outside a running app)");
    }
    return *_tweens;
}

} // namespace kwibo
