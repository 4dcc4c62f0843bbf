#pragma once

#include <cstddef>
#include <string>

namespace kwibo {

class KWLabel;

// Keeps a message that may come from the server inside the box that shows
// it: a text far longer than any box is cut before it is laid out, and the
// rest is cut, with an ellipsis, to the lines the box has room for.
class MessageFit {
public:
    // More than a full screen of text at the smallest size the app draws.
    static constexpr std::size_t MAX_CODE_POINTS = 3000;
    static constexpr const char* ELLIPSIS = "\xE2\x80\xA6";

    // The text itself when it has at most `maxCodePoints` characters, else
    // its start followed by an ellipsis.
    static std::string capped(const std::string& text, std::size_t maxCodePoints = MAX_CODE_POINTS);

    // The height of the label's lines at its width (the label measured
    // without an explicit height; its paddings do not count).
    static float textHeight(KWLabel& label);

    // Cuts the label's text to the longest start, ended by an ellipsis,
    // whose lines are no taller than `maxHeight`; a text that fits stays.
    // Leaves the label without an explicit height. Returns whether it cut.
    static bool cutToHeight(KWLabel& label, float maxHeight);
};

} // namespace kwibo
