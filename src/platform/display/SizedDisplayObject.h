#pragma once

#include "platform/display/BoxSize.h"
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

    float localWidth() const { return size_.width(); }
    float localHeight() const { return size_.height(); }
    Rectangle localBounds() const override { return size_.bounds(); }

private:
    BoxSize size_;
    std::uint32_t color_;
};

} // namespace kwibo::platform
