/*
 * Passes the tiled base an area at zero, dropping the given rectangle's x and y.
 */
#include "app/view/utils/RepeatedImage.h"

#include <utility>

namespace kwibo {

RepeatedImage::RepeatedImage(platform::TexturePtr texture, const platform::Rectangle& rect)
    : TiledImage(std::move(texture), platform::Rectangle{0, 0, rect.width, rect.height})
{}

RepeatedImage::~RepeatedImage() = default;

} // namespace kwibo
