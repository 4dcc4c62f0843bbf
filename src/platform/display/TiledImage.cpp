/*
 * Draws a texture side by side over the object's area. render() takes the cheapest way that works:
 * nothing for an empty area or a disposed texture, one filled rectangle for a single colour,
 * otherwise a quad for each copy, up to a limit. The object's colour tints both kinds of drawing.
 */
#include "platform/display/TiledImage.h"

#include "platform/debug/DebugConsole.h"
#include "platform/display/RenderSupport.h"

#include <algorithm>
#include <cmath>

namespace kwibo::platform {

namespace {

// Multiplies red, green and blue as fractions of 255, rounded to nearest; alpha comes out as 0.
// White changes nothing: 255 and 128 give (32640 + 127) / 255 = 128.
std::uint32_t multiply(std::uint32_t a, std::uint32_t b)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t ca = (a >> shift) & 0xFF;
        const std::uint32_t cb = (b >> shift) & 0xFF;
        out |= ((ca * cb + 127) / 255) << shift;
    }
    return out;
}

} // namespace

TiledImage::TiledImage(TexturePtr texture, const Rectangle& size)
    : TiledImage(std::move(texture), size.width, size.height)
{}

TiledImage::TiledImage(TexturePtr texture, float width, float height)
    : SizedDisplayObject(width, height, 0xFFFFFF), texture_(std::move(texture))
{}

void TiledImage::setTexture(TexturePtr texture)
{
    if (texture != texture_) {
        texture_ = std::move(texture);
        // Lets the new texture report too many copies once again.
        warned_ = false;
        setRequiresRedraw();
    }
}

void TiledImage::render(RenderSupport& support)
{
    if (!texture_ || texture_->disposed() || localWidth() <= 0.0f || localHeight() <= 0.0f) {
        return;
    }
    // Comes before the limit on copies, so a 1 x 1 texture of one colour can fill an area of any
    // size. The pixel's alpha is passed on as the opacity.
    if (auto uniform = texture_->uniformColor()) {
        const float a = static_cast<float>(*uniform >> 24) / 255.0f;
        support.fillRect(Rectangle{0, 0, localWidth(), localHeight()}, multiply(*uniform & 0xFFFFFF, color()), a);
        return;
    }
    const float tw = texture_->width();
    const float th = texture_->height();
    if (tw <= 0.0f || th <= 0.0f) {
        return;
    }
    // Partial copies count as whole ones: 100 x 50 points with a 30 x 20 texture need 4 * 3 = 12.
    const double copies = std::ceil(localWidth() / tw) * std::ceil(localHeight() / th);
    if (copies > static_cast<double>(kMaxCopies)) {
        if (!warned_) {
            warned_ = true;
            DebugConsole::line("TiledImage: " + std::to_string(static_cast<long long>(copies)) +
                               " copies of its texture are too many; not drawn");
        }
        return;
    }
    for (float y = 0.0f; y < localHeight(); y += th) {
        const float h = std::min(th, localHeight() - y);
        for (float x = 0.0f; x < localWidth(); x += tw) {
            const float w = std::min(tw, localWidth() - x);
            // The texture region has the same size as the quad, so edge copies are cut, not
            // squeezed: in that example the last column is 10 points wide.
            support.drawQuad(texture_.get(), Rectangle{x, y, w, h}, Rectangle{0, 0, w, h}, color(), 1.0f);
        }
    }
}

void TiledImage::dispose()
{
    texture_.reset();
    DisplayObject::dispose();
}

} // namespace kwibo::platform
