#pragma once

#include "platform/display/FontRegistry.h"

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

} // namespace kwibo::platform::test
