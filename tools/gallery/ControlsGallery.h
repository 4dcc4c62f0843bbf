#pragma once

#include <filesystem>

namespace kwibo::gallery {

// The kit's controls in their states (controls-2x.png).
class ControlsGallery {
public:
    // Writes its PNGs into `dir`; false (with a line on stderr) when one
    // could not be drawn or written.
    static bool write(const std::filesystem::path& dir);
};

} // namespace kwibo::gallery
