#pragma once

#include "platform/display/Rectangle.h"
#include "platform/display/Texture.h"
#include "platform/display/TiledImage.h"

namespace kwibo {

// A texture repeated over a size: copies at the texture's own size from the
// top-left corner, cut at the right and bottom edges. Only the rectangle's
// width and height count; the image starts at (0, 0) until its owner moves
// it.
class RepeatedImage : public platform::TiledImage {
public:
    RepeatedImage(platform::TexturePtr texture, const platform::Rectangle& rect);
    ~RepeatedImage() override;
};

} // namespace kwibo
