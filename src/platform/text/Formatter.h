#pragma once

#include "platform/text/FormatArg.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace kwibo::platform {

// Fills "{0}", "{1}", ... placeholders with the arguments in order.
//
// - The pattern is scanned once: inserted text is never searched again, so an
//   argument that itself contains "{1}" stays literal.
// - A placeholder is "{", a decimal index without leading zeros, "}"; one that
//   names no argument stays as it is ("{2}" with two arguments, "{01}", "{x}").
// - The same placeholder may appear any number of times.
class Formatter {
public:
    template <typename... Args> static std::string format(std::string_view pattern, const Args&... args)
    {
        const FormatArg list[] = {FormatArg(args)..., FormatArg("")};
        return formatList(pattern, std::span<const FormatArg>(list, sizeof...(Args)));
    }

    static std::string formatList(std::string_view pattern, std::span<const FormatArg> args);

    // The number in its shortest round-trip form: the fewest digits that read
    // back to the same double; plain notation
    // for exponents from -7 to 20 (1.5, 2, 0.1, 0.000001,
    // 100000000000000000000), else exponent notation (1e+21, 1.5e-7). -0 is
    // "0"; non-finite values are "NaN", "Infinity", "-Infinity".
    static std::string number(double value);
};

} // namespace kwibo::platform
