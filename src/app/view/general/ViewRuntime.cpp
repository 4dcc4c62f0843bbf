/*
 * Forwards each call to the runtime current at that moment and caches nothing; of the four, only
 * isInstalled() may be asked without a runtime.
 */
#include "app/view/general/ViewRuntime.h"

#include "platform/runtime/Runtime.h"

namespace kwibo {

bool ViewRuntime::isInstalled()
{
    return platform::Runtime::exists();
}

platform::FrameClock& ViewRuntime::frameClock()
{
    return platform::Runtime::current().frameClock();
}

platform::TweenEngine& ViewRuntime::tweens()
{
    return platform::Runtime::current().tweens();
}

platform::SoundPlayer* ViewRuntime::soundPlayer()
{
    return &platform::Runtime::current().sounds();
}

} // namespace kwibo
