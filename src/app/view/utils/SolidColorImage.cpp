#include "app/view/utils/SolidColorImage.h"

#include "app/view/utils/Utils.h"
#include "platform/display/Bitmap.h"

#include <algorithm>

namespace kwibo {

namespace {

constexpr int kSide = 8;

platform::TexturePtr makeTexture(std::uint32_t color, bool transparent)
{
    // An opaque bitmap keeps every alpha at 0xFF, whatever the top byte says.
    platform::Bitmap bitmap(kSide, kSide, transparent, color);
    platform::TexturePtr texture = platform::Texture::fromBitmap(bitmap, 1.0f);
    // The texture holds its own copy of the pixels.
    bitmap.dispose();
    return texture;
}

float wholePoints(double length)
{
    // Negative sizes would only be refused further down, with a debug line.
    return static_cast<float>(std::max(0, Utils::cutToInt(length)));
}

} // namespace

SolidColorImage::SolidColorImage(std::uint32_t color, double width, double height, bool transparent)
    : RepeatedImage(makeTexture(color, transparent), platform::Rectangle{0, 0, wholePoints(width), wholePoints(height)})
{}

SolidColorImage::~SolidColorImage()
{
    if (texture()) {
        texture()->dispose();
    }
}

void SolidColorImage::dispose()
{
    // Nobody else shows this texture: free its pixels (and any copy on the
    // renderer) now rather than whenever the last reference goes.
    if (texture()) {
        texture()->dispose();
    }
    RepeatedImage::dispose();
}

} // namespace kwibo
