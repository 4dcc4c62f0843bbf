#pragma once

#include "platform/http/FormFields.h"

#include <string>
#include <string_view>

namespace kwibo::platform {

// application/x-www-form-urlencoded, as browsers send it: letters, digits and
// "*-._" stay, a space becomes "+", every other byte "%XX" (upper-case hex).
// Values are taken as UTF-8 bytes, so any text survives the round trip.
class FormEncoding {
public:
    static std::string encode(const FormFields& fields);
    static std::string encodeComponent(std::string_view text);
};

} // namespace kwibo::platform
