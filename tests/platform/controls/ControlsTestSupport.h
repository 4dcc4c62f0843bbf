#pragma once

#include "platform/display/FontRegistry.h"
#include "platform/display/Quad.h"
#include "platform/display/Texture.h"

#include <memory>
#include <string>

namespace kwibo::platform::test {

// The app family from the build's app tree when it is there, else the
// system's Comfortaa under the app's name.
inline void registerControlFonts()
{
    const std::string app = std::string(KWIBO_BINARY_DIR) + "/app";
    if (!FontRegistry::registerAppFonts(app)) {
        FontRegistry::registerFont(FontRegistry::kAppFamily, false,
                                   "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf");
        FontRegistry::registerFont(FontRegistry::kAppFamily, true,
                                   "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf");
    }
}

// A named quad, to tell skins apart.
inline std::unique_ptr<Quad> namedQuad(const std::string& name, float w, float h, std::uint32_t rgb = 0xFFFFFF)
{
    auto q = std::make_unique<Quad>(w, h, rgb);
    q->setName(name);
    return q;
}

} // namespace kwibo::platform::test
