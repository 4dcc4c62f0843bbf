#pragma once

#include <filesystem>

namespace kwibo::gallery {

// Every kind of display object at content scales 1, 1.5 and 2
// (display-1x.png, display-1.5x.png, display-2x.png).
class DisplayGallery {
public:
    // Writes its PNGs into `dir`; false (with a line on stderr) when one
    // could not be drawn or written.
    static bool write(const std::filesystem::path& dir);
};

} // namespace kwibo::gallery
