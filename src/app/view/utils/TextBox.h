#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kwibo::platform {
class TextField;
} // namespace kwibo::platform

namespace kwibo {

// The screens' plain text boxes: a fixed box in the app font with the text
// centred both ways, for texts that are laid out by hand rather than by the
// theme. They take no touches, so taps reach the cell below.
//
// A text too wide for its box (a long category name, a column head in a
// language with long words) shrinks until it fits on one line, down to
// MIN_SIZE_PERCENT of its size; only then does it wrap, and never in the
// middle of a word that fits the box. What still does not fit the box (a
// word wider than it, more lines than it holds) ends in an ellipsis where
// the box is full; the text beyond is never laid out.
class TextBox {
public:
    static constexpr int MIN_SIZE_PERCENT = 60;

    // Width, height and size in stage points; colour 24-bit RGB.
    static std::unique_ptr<platform::TextField> make(std::string text, int width, int height, int size,
                                                     std::uint32_t color);
};

} // namespace kwibo
