#pragma once

#include "platform/display/FontRegistry.h"
#include "platform/display/TextField.h"

#include <cstdint>
#include <string>

namespace kwibo::platform {

// How a text renderer draws its text. Margins keep the text off the left
// and right edges and count in the measured width.
struct TextFormat {
    std::string font = FontRegistry::kAppFamily;
    float size = 12.0f;
    std::uint32_t color = 0x000000;
    bool bold = false;
    // Extra points between lines.
    float leading = 0.0f;
    HAlign align = HAlign::Left;
    float leftMargin = 0.0f;
    float rightMargin = 0.0f;

    friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

} // namespace kwibo::platform
