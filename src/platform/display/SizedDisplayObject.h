#pragma once

#include "platform/display/DisplayObject.h"

#include <cstdint>

namespace kwibo::platform {

// Base of the kinds that have a size of their own and a tint (0xRRGGBB):
// setWidth and setHeight size them instead of scaling them. A size that is
// negative or not finite becomes 0, with a debug line.
class SizedDisplayObject : public DisplayObject {
public:
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t rgb);
    void setWidth(float value) override;
    void setHeight(float value) override;
    void setSize(float width, float height);

protected:
    SizedDisplayObject(float width, float height, std::uint32_t color);

    float localWidth() const { return width_; }
    float localHeight() const { return height_; }
    Rectangle localBounds() const override { return {0, 0, width_, height_}; }

private:
    float width_;
    float height_;
    std::uint32_t color_;
};

} // namespace kwibo::platform
