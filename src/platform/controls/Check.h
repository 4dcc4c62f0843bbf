#pragma once

#include "platform/controls/KitButton.h"

namespace kwibo::platform {

// A toggle button: the default skin shows off, the default selected skin
// on. A tap flips isSelected, then dispatches "change" (the listener reads
// the new state) and "triggered"; setSelected() dispatches nothing.
class Check : public KitButton {
public:
    Check();
    ~Check() override;
};

} // namespace kwibo::platform
