#pragma once

#include "platform/controls/Control.h"
#include "platform/debug/InstanceCounter.h"

namespace kwibo::platform {

// The base of the app's screens: a container control whose width and
// height the owner sets (else it measures its children).
class Screen : public Control {
public:
    Screen();
    ~Screen() override;

private:
    [[no_unique_address]] InstanceCounter<Screen> counted_;
};

} // namespace kwibo::platform
