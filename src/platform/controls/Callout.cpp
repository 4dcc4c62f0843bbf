#include "platform/controls/Callout.h"

#include "platform/debug/DebugConsole.h"

#include <cmath>
#include <string>

namespace kwibo::platform {

bool Callout::setStagePadding(float all)
{
    return setStagePadding(all, all, all, all);
}

bool Callout::setStagePadding(float top, float right, float bottom, float left)
{
    for (float v : {top, right, bottom, left}) {
        if (!std::isfinite(v) || v < 0.0f) {
            DebugConsole::line("Callout: refused stage padding " + std::to_string(v));
            return false;
        }
    }
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    left_ = left;
    return true;
}

} // namespace kwibo::platform
