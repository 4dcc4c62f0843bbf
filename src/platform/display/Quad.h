#pragma once

#include "platform/display/SizedDisplayObject.h"

#include <cstdint>

namespace kwibo::platform {

// A rectangle of one colour (0xRRGGBB) with its own size; setWidth and
// setHeight size it. It takes touches on its area at any alpha, 0 included.
class Quad : public SizedDisplayObject {
public:
    Quad(float width, float height, std::uint32_t color = 0xFFFFFF);

    void render(RenderSupport& support) override;

private:
};

} // namespace kwibo::platform
