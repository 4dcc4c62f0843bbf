#pragma once

#include <filesystem>

namespace kwibo::gallery {

// The text inputs and the picker list, closed and open (input-2x.png).
class InputGallery {
public:
    // Writes its PNGs into `dir`; false (with a line on stderr) when one
    // could not be drawn or written.
    static bool write(const std::filesystem::path& dir);
};

} // namespace kwibo::gallery
