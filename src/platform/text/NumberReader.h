#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kwibo::platform {

// The one strict rule for numbers read from text (reply values, max-age, the
// lifetime in a cache file's name):
// - white space at both ends is ignored: ASCII space, tab, LF, VT, FF, CR;
// - the rest must be exactly one decimal number: an optional "+" or "-",
//   digits with an optional fraction (".5" and "5." both count), then an
//   optional exponent ("e" or "E", optional sign, at least one digit);
// - anything else (empty text, hex, "Infinity", "NaN", inner spaces, a second
//   number, other Unicode spaces) is 0.
// A valid number too large for a double reads as +/-Infinity, one too small
// as +/-0 (IEEE rounding, never an error); toInt32 turns Infinity into 0.
class NumberReader {
public:
    // The value, or none when the text is not exactly one decimal number.
    static std::optional<double> parse(std::string_view text);

    static double toNumber(std::string_view text);

    // The number cut toward zero and wrapped modulo 2^32 into int32
    // (4294967297 gives 1, 2147483648 gives -2147483648, -1.9 gives -1).
    static std::int32_t toInt32(std::string_view text);

    // The same wrap for a value already read (e.g. from JSON); NaN and
    // +/-Infinity give 0.
    static std::int32_t toInt32(double value);
};

} // namespace kwibo::platform
