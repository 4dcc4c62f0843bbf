#pragma once

#include "app/view/utils/RepeatedImage.h"

#include <cstdint>

namespace kwibo {

// A rectangle of one colour: an 8 x 8 texture of its own, repeated over the
// size, so any size costs one tiny texture. The colour is 0xRRGGBB, fully
// opaque, or with `transparent` 0xAARRGGBB (0 with transparent true is an
// invisible area that still takes touches). Width and height are whole
// stage points: fractions are cut toward zero.
//
// The texture is the rectangle's alone and is freed when the rectangle is
// disposed or destroyed, so rebuilt rows never pile textures up.
class SolidColorImage : public RepeatedImage {
public:
    SolidColorImage(std::uint32_t color, double width, double height, bool transparent = false);
    ~SolidColorImage() override;

    void dispose() override;
};

} // namespace kwibo
