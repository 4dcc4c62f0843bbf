#pragma once

#include <filesystem>

namespace kwibo::gallery {

// The scrolling controls mid-scroll (scrolling-2x.png).
class ScrollingGallery {
public:
    // Writes its PNGs into `dir`; false (with a line on stderr) when one
    // could not be drawn or written.
    static bool write(const std::filesystem::path& dir);
};

} // namespace kwibo::gallery
