#pragma once

#include "platform/display/DisplayObject.h"

#include <cstdint>

namespace kwibo::platform {

// A rectangle of one colour (0xRRGGBB) with its own size; setWidth and
// setHeight size it. It takes touches on its area at any alpha, 0 included.
class Quad : public DisplayObject {
public:
    Quad(float width, float height, std::uint32_t color = 0xFFFFFF);

    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t rgb);
    void setWidth(float value) override;
    void setHeight(float value) override;
    void setSize(float width, float height);

    void render(RenderSupport& support) override;

protected:
    Rectangle localBounds() const override { return {0, 0, width_, height_}; }

private:
    float width_;
    float height_;
    std::uint32_t color_;
};

} // namespace kwibo::platform
