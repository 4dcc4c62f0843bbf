#include "platform/display/Quad.h"

#include "platform/debug/DebugConsole.h"
#include "platform/display/RenderSupport.h"

#include <cmath>

namespace kwibo::platform {

namespace {

float sanitise(float v)
{
    if (!std::isfinite(v) || v < 0.0f) {
        DebugConsole::line("Quad: refused size " + std::to_string(v) + "; using 0");
        return 0.0f;
    }
    return v;
}

} // namespace

Quad::Quad(float width, float height, std::uint32_t color)
    : width_(sanitise(width)), height_(sanitise(height)), color_(color & 0xFFFFFF)
{}

void Quad::setColor(std::uint32_t rgb)
{
    rgb &= 0xFFFFFF;
    if (rgb != color_) {
        color_ = rgb;
        setRequiresRedraw();
    }
}

void Quad::setWidth(float value)
{
    setSize(value, height_);
}

void Quad::setHeight(float value)
{
    setSize(width_, value);
}

void Quad::setSize(float width, float height)
{
    width = sanitise(width);
    height = sanitise(height);
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        setRequiresRedraw();
    }
}

void Quad::render(RenderSupport& support)
{
    support.fillRect(Rectangle{0, 0, width_, height_}, color_, 1.0f);
}

} // namespace kwibo::platform
