/*
 * Frees the image's texture in dispose() and in the destructor, in each case before the base class
 * cleans up.
 */
#include "app/view/utils/AvatarImage.h"

#include <utility>

namespace kwibo {

AvatarImage::AvatarImage(platform::TexturePtr texture) : platform::Image(std::move(texture)) {}

AvatarImage::~AvatarImage()
{
    if (texture()) {
        texture()->dispose();
    }
}

void AvatarImage::dispose()
{
    if (texture()) {
        texture()->dispose();
    }
    platform::Image::dispose();
}

} // namespace kwibo
