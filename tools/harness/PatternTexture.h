#pragma once

#include "platform/display/Bitmap.h"
#include "platform/display/Texture.h"

#include <cstdint>

namespace kwibo::platform {

// Textures drawn from a function, for tests and galleries that need known
// pixels without art.
class PatternTexture {
public:
    // w x h points at `scale`; the pixel at (x, y) (in points) is fn(x, y).
    template <typename F> static TexturePtr make(int w, int h, float scale, F fn)
    {
        const int pw = static_cast<int>(w * scale);
        const int ph = static_cast<int>(h * scale);
        Bitmap b(pw, ph, true, 0);
        for (int y = 0; y < ph; ++y) {
            for (int x = 0; x < pw; ++x) {
                b.setPixel32(x, y, fn(static_cast<int>(x / scale), static_cast<int>(y / scale)));
            }
        }
        return Texture::fromBitmap(b, scale);
    }

    // 12 x 12 points: a 3-point frame (red left/right columns, green
    // top/bottom rows, blue corners) around a white 6 x 6 centre: the grid
    // (3, 3, 6, 6).
    static TexturePtr nineSlice(float scale = 1.0f)
    {
        return make(12, 12, scale, [](int x, int y) -> std::uint32_t {
            const bool edgeX = x < 3 || x >= 9;
            const bool edgeY = y < 3 || y >= 9;
            if (edgeX && edgeY) {
                return 0xFF0000FF;
            }
            if (edgeX) {
                return 0xFFFF0000;
            }
            if (edgeY) {
                return 0xFF00FF00;
            }
            return 0xFFFFFFFF;
        });
    }
};

} // namespace kwibo::platform
