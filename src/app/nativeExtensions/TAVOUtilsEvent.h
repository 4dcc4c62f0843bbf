#pragma once

#include "app/nativeExtensions/ExtensionEvent.h"

namespace kwibo {

// A report of the device utilities' native half (screen off or on, user
// present). The error fields and the parameters are never filled.
class TAVOUtilsEvent : public ExtensionEvent<TAVOUtilsEvent> {
public:
    static constexpr const char* kClassName = "TAVOUtilsEvent";
    static constexpr const char* SCREEN_OFF = "screen_off";
    static constexpr const char* SCREEN_ON = "screen_on";
    static constexpr const char* USER_PRESENT = "user_present";

    using ExtensionEvent::ExtensionEvent;

protected:
    friend class ExtensionEvent<TAVOUtilsEvent>;
    TAVOUtilsEvent(const TAVOUtilsEvent& other) = default;
};

} // namespace kwibo
