#pragma once

#include <string>
#include <string_view>

namespace kwibo {

// The text of a locale key in the current market's language; a key the
// table lacks (every key before the first locale file) gives "[KEY]".
std::string Loc(std::string_view token);

} // namespace kwibo
