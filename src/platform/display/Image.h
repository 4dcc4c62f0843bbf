#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"

#include <cstdint>

namespace kwibo::platform {

// A texture at its own size in points. Setting another texture resizes the
// image to it. setWidth/setHeight scale it (like a container).
class Image : public DisplayObject {
public:
    explicit Image(TexturePtr texture);

    const TexturePtr& texture() const { return texture_; }
    void setTexture(TexturePtr texture);
    // Multiplied with the texture's colours; 0xFFFFFF shows them as they are.
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t rgb);

    void render(RenderSupport& support) override;

protected:
    Rectangle localBounds() const override;

private:
    TexturePtr texture_;
    std::uint32_t color_ = 0xFFFFFF;
};

} // namespace kwibo::platform
