#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"

#include <cstdint>

namespace kwibo::platform {

// A texture cut into 3 x 3 parts by a grid: the rectangle of the stretchable
// centre, in the texture's own points (so the same numbers serve every
// scale). Corners keep their size, edges stretch along one axis, the centre
// along both. setWidth/setHeight size it; narrower than its two fixed
// columns (or rows), those shrink in proportion.
class NineSliceImage : public DisplayObject {
public:
    NineSliceImage(TexturePtr texture, const Rectangle& grid);

    const TexturePtr& texture() const { return texture_; }
    void setTexture(TexturePtr texture);
    const Rectangle& grid() const { return grid_; }
    void setGrid(const Rectangle& grid);
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t rgb);

    void setWidth(float value) override;
    void setHeight(float value) override;
    void setSize(float width, float height);

    void render(RenderSupport& support) override;

protected:
    Rectangle localBounds() const override { return {0, 0, width_, height_}; }

private:
    void clampGrid();

    TexturePtr texture_;
    Rectangle grid_;
    float width_;
    float height_;
    std::uint32_t color_ = 0xFFFFFF;
};

} // namespace kwibo::platform
