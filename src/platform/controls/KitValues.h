#pragma once

#include "platform/controls/Insets.h"

#include <string_view>

namespace kwibo::platform {

// The one rule for the numeric setters of the controls, scrolling and input
// kit: a length (size, padding, gap, limit) must be finite and not negative,
// an offset or position must be finite. A refused value leaves the property
// as it was and writes one debug line naming the owner and the property;
// the setter then does nothing else.
class KitValues {
public:
    static bool acceptLength(float value, std::string_view owner, std::string_view property);
    // A length, or NaN for "none" (an explicit size cleared, say).
    static bool acceptLengthOrNone(float value, std::string_view owner, std::string_view property);
    // A length, or +infinity for "no limit".
    static bool acceptLimit(float value, std::string_view owner, std::string_view property);
    static bool acceptOffset(float value, std::string_view owner, std::string_view property);
    // All four edges lengths; one debug line for the whole set.
    static bool acceptInsets(const Insets& insets, std::string_view owner, std::string_view property);
    // An index from lowest (-1 where "none" is allowed, else 0) to count - 1.
    static bool acceptIndex(int index, int lowest, int count, std::string_view owner, std::string_view property);
};

} // namespace kwibo::platform
