/*
 * Keeps a width and a height that both pass through accept() on the way in, so the stored pair is
 * finite and not negative.
 */
#include "platform/display/BoxSize.h"

#include "platform/debug/DebugConsole.h"

#include <cmath>
#include <string>

namespace kwibo::platform {

// accept() reads refusal_, so that member must stay declared before the two sizes.
BoxSize::BoxSize(float width, float height, Refusal refusal)
    : refusal_(refusal), width_(accept(width)), height_(accept(height))
{}

float BoxSize::accept(float value) const
{
    if (std::isfinite(value) && value >= 0.0f) {
        return value;
    }
    if (refusal_ == Refusal::Logged) {
        DebugConsole::line("display: refused size " + std::to_string(value) + "; using 0");
    }
    return 0.0f;
}

bool BoxSize::set(float width, float height)
{
    width = accept(width);
    height = accept(height);
    // Compared after cleaning: setting -5 on a width of 0 is no change.
    if (width == width_ && height == height_) {
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

} // namespace kwibo::platform
