/*
 * Keeps a size and a 24-bit tint for display objects, passing each width and height through one
 * check and asking for a redraw only when a stored value really changes.
 */
#include "platform/display/SizedDisplayObject.h"

#include "platform/debug/DebugConsole.h"

#include <cmath>
#include <string>

namespace kwibo::platform {

namespace {

float sanitise(float v)
{
    // NaN has to go here: it differs from itself, so setSize would ask for a redraw on every call.
    if (!std::isfinite(v) || v < 0.0f) {
        DebugConsole::line("display: refused size " + std::to_string(v) + "; using 0");
        return 0.0f;
    }
    return v;
}

} // namespace

SizedDisplayObject::SizedDisplayObject(float width, float height, std::uint32_t color)
    : width_(sanitise(width)), height_(sanitise(height)), color_(color & 0xFFFFFF)
{}

void SizedDisplayObject::setColor(std::uint32_t rgb)
{
    // Masked before the compare, so 0xFF336699 over 0x336699 is no change.
    rgb &= 0xFFFFFF;
    if (rgb != color_) {
        color_ = rgb;
        setRequiresRedraw();
    }
}

void SizedDisplayObject::setWidth(float value)
{
    setSize(value, height_);
}

void SizedDisplayObject::setHeight(float value)
{
    setSize(width_, value);
}

void SizedDisplayObject::setSize(float width, float height)
{
    width = sanitise(width);
    height = sanitise(height);
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        setRequiresRedraw();
    }
}

} // namespace kwibo::platform
