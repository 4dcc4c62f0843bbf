/*
 * Stores size and tint, and asks for a redraw only when a setter changed something: the size
 * setters go by what size_ returns, setColor by comparing.
 */
#include "platform/display/SizedDisplayObject.h"

namespace kwibo::platform {

SizedDisplayObject::SizedDisplayObject(float width, float height, std::uint32_t color)
    : size_(width, height, BoxSize::Refusal::Logged), color_(color & 0xFFFFFF)
{}

void SizedDisplayObject::setColor(std::uint32_t rgb)
{
    // Masked before the comparison, so a value that differs just in its top byte, such as
    // 0xFF336699 against 0x336699, causes no redraw.
    rgb &= 0xFFFFFF;
    if (rgb != color_) {
        color_ = rgb;
        setRequiresRedraw();
    }
}

void SizedDisplayObject::setWidth(float value)
{
    if (size_.setWidth(value)) {
        setRequiresRedraw();
    }
}

void SizedDisplayObject::setHeight(float value)
{
    if (size_.setHeight(value)) {
        setRequiresRedraw();
    }
}

void SizedDisplayObject::setSize(float width, float height)
{
    if (size_.set(width, height)) {
        setRequiresRedraw();
    }
}

} // namespace kwibo::platform
