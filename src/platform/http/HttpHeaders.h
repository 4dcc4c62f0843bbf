#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kwibo::platform {

// Response headers in the order they arrived, names with their case, every
// duplicate kept (two Set-Cookie lines stay two entries).
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

} // namespace kwibo::platform
