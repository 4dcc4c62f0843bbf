/*
 * Binds a runtime's services to the reference members of one struct, which views then pass along.
 */
#include "app/view/general/ViewServices.h"

#include "platform/runtime/Runtime.h"

namespace kwibo {

ViewServices ViewServices::of(platform::Runtime& runtime)
{
    // The names must follow the struct's declaration order, and a reference member left out does
    // not compile.
    return ViewServices{.frameClock = runtime.frameClock(),
                        .tweens = runtime.tweens(),
                        .sounds = runtime.sounds(),
                        .analytics = runtime.analytics(),
                        .webViews = runtime.webViews(),
                        .store = runtime.store(),
                        .apiUrlOverride = runtime.apiUrlOverride()};
}

} // namespace kwibo
