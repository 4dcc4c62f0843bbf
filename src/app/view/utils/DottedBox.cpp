/*
 * Builds the whole frame in the constructor: a background, then corners and edges placed clockwise
 * turned about their own top-left points. Two textures serve all the parts, so each position has
 * to allow for where the rotation swings the part. Nothing is recomputed later; a box of another
 * size means a new object.
 */
#include "app/view/utils/DottedBox.h"

#include "app/view/utils/RepeatedImage.h"
#include "app/view/utils/SolidColorImage.h"
#include "platform/assets/AssetManager.h"
#include "platform/debug/DebugConsole.h"
#include "platform/display/Image.h"

#include <algorithm>
#include <memory>
#include <string>

namespace kwibo {

namespace {

// Returns null for a missing texture after logging it; addCorner and addEdge test for that and
// skip their parts.
platform::TexturePtr lookup(platform::AssetManager& assets, const std::string& name)
{
    platform::TexturePtr texture = assets.getTexture(name);
    if (!texture) {
        platform::DebugConsole::line("DottedBox: texture \"" + name +
                                     "\" is missing; its part of the frame is left out");
    }
    return texture;
}

} // namespace

DottedBox::DottedBox(platform::AssetManager& assetManager, std::uint32_t backgroundColor, int width, int height)
{
    const float w = static_cast<float>(std::max(0, width));
    const float h = static_cast<float>(std::max(0, height));
    constexpr float d = kInset;
    // Added first so that it lies beneath the dotted parts.
    emplaceChild<SolidColorImage>(backgroundColor, w, h, false);

    const platform::TexturePtr corner = lookup(assetManager, "dotted_corner");
    const platform::TexturePtr line = lookup(assetManager, "dotted_line");
    const float cw = corner ? corner->width() : 0.0f;
    const float ch = corner ? corner->height() : 0.0f;
    const float lh = line ? line->height() : 0.0f;
    // The edges run between the corners: 16 points in from each end.
    const float across = std::max(0.0f, w - 4.0f * d);
    const float down = std::max(0.0f, h - 4.0f * d);

    // Each part turns clockwise about its own top-left corner, which goes
    // where given; added in this order.
    auto addCorner = [&](float rotation, float x, float y) {
        if (corner) {
            auto* image = emplaceChild<platform::Image>(corner);
            image->setRotation(rotation);
            image->setPosition(x, y);
        }
    };
    auto addEdge = [&](float length, float rotation, float x, float y) {
        if (line) {
            auto* edge = emplaceChild<RepeatedImage>(line, platform::Rectangle{0, 0, length, lh});
            edge->setRotation(rotation);
            edge->setPosition(x, y);
        }
    };
    // With an 8 x 8 corner and a 100 x 60 box, across is 68 and down is 28. The top edge starts at
    // x 16 and ends at 84, where the corner turned by 90 degrees, anchored at (92, 8), covers x 84
    // to 92.
    addCorner(0, d, d);
    addEdge(across, 0, d + cw, d);
    addCorner(90, w - 2 * d + cw, d);
    // Turned by 270 degrees the line runs upwards, so it is anchored at its lower end: in the same
    // box from y 44 up to 16.
    addEdge(down, 270, d, h - 2 * d);
    addCorner(270, d, h - d);
    // Turned by 180 degrees the line runs leftwards from its anchor, here from x 84 back to 16.
    addEdge(across, 180, w - 3 * d + cw, h - d);
    addCorner(180, w - d, h - d);
    addEdge(down, 90, w - d, d + ch);
}

DottedBox::~DottedBox() = default;

} // namespace kwibo
