#pragma once

#include "platform/display/NativeDisplayObject.h"

#include <cstdint>

namespace kwibo::platform {

// A filled rectangle of w x h pixels in one colour (0xRRGGBB).
class NativeShape : public NativeDisplayObject {
public:
    NativeShape(float width, float height, std::uint32_t color);

    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t rgb);

    float width() const override { return width_ * scaleX(); }
    float height() const override { return height_ * scaleY(); }
    void draw(RenderContext& context) override;

private:
    float width_;
    float height_;
    std::uint32_t color_;
};

} // namespace kwibo::platform
