#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kwibo::platform {

// Form fields of a POST, each a name and a UTF-8 value, sent in this order.
using FormFields = std::vector<std::pair<std::string, std::string>>;

} // namespace kwibo::platform
