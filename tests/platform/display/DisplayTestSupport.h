#pragma once

#include "platform/display/Bitmap.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/Texture.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace kwibo::platform::test {

inline constexpr const char* kComfortaa = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf";
inline constexpr const char* kComfortaaBold = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

// The app family from the build's app tree when it is there, else from the
// system's Comfortaa (the app ships Comfortaa under that name).
inline void registerTestFonts()
{
    const std::string app = std::string(KWIBO_BINARY_DIR) + "/app";
    if (!FontRegistry::registerAppFonts(app)) {
        FontRegistry::registerFont(FontRegistry::kAppFamily, false, kComfortaa);
        FontRegistry::registerFont(FontRegistry::kAppFamily, true, kComfortaaBold);
    }
}

// A texture of w x h points whose pixel at (x, y) (in points) is fn(x, y).
template <typename F> TexturePtr patternTexture(int w, int h, float scale, F fn)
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

// 12 x 12 points: a 3-point frame (red left/right columns, green top/bottom
// rows, blue corners) around a white 6 x 6 centre: the grid (3, 3, 6, 6).
inline TexturePtr nineSliceTexture(float scale = 1.0f)
{
    return patternTexture(12, 12, scale, [](int x, int y) -> std::uint32_t {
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

inline std::string galleryDir()
{
    const std::string dir = std::string(KWIBO_BINARY_DIR) + "/gallery";
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace kwibo::platform::test
