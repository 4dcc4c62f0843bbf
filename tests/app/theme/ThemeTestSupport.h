#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Image.h"
#include "platform/display/NineSliceImage.h"
#include "platform/display/Texture.h"

namespace kwibo::testing {

// The texture a skin or icon shows (an image or a nine-slice image), or null.
inline const platform::Texture* textureOf(const platform::DisplayObject* object)
{
    if (const auto* nine = dynamic_cast<const platform::NineSliceImage*>(object)) {
        return nine->texture().get();
    }
    if (const auto* image = dynamic_cast<const platform::Image*>(object)) {
        return image->texture().get();
    }
    return nullptr;
}

} // namespace kwibo::testing
