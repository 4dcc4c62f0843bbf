#pragma once

#include "platform/display/SizedDisplayObject.h"
#include "platform/display/Texture.h"

#include <cstdint>

namespace kwibo::platform {

// Fills its own width and height with copies of a texture at the texture's
// own size, from the top-left corner; the copies at the right and bottom
// edges are cut. A texture of one colour costs one quad however large the
// image is. setWidth/setHeight size it.
class TiledImage : public SizedDisplayObject {
public:
    // Only the rectangle's width and height are used.
    TiledImage(TexturePtr texture, const Rectangle& size);
    TiledImage(TexturePtr texture, float width, float height);

    const TexturePtr& texture() const { return texture_; }
    void setTexture(TexturePtr texture);

    void render(RenderSupport& support) override;
    void dispose() override;

    // Beyond this many copies the image draws nothing (a texture too small
    // for its area is a fault of the caller).
    static constexpr long kMaxCopies = 200000;

private:
    TexturePtr texture_;
    bool warned_ = false;
};

} // namespace kwibo::platform
