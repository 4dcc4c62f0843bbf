#pragma once

#include "platform/display/SizedDisplayObject.h"
#include "platform/display/Texture.h"

#include <cstdint>

namespace kwibo::platform {

// A texture cut into 3 x 3 parts by a grid: the rectangle of the stretchable
// centre, in the texture's own points (so the same numbers serve every
// scale). Corners keep their size, edges stretch along one axis, the centre
// along both. setWidth/setHeight size it; narrower than its two fixed
// columns (or rows), those shrink in proportion.
class NineSliceImage : public SizedDisplayObject {
public:
    NineSliceImage(TexturePtr texture, const Rectangle& grid);

    const TexturePtr& texture() const { return texture_; }
    void setTexture(TexturePtr texture);
    const Rectangle& grid() const { return grid_; }
    void setGrid(const Rectangle& grid);

    void render(RenderSupport& support) override;

private:
    void clampGrid();

    TexturePtr texture_;
    Rectangle grid_;
};

} // namespace kwibo::platform
