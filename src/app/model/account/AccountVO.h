#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kwibo {

// The parent's account. The password is kept only to be sent with the login
// call and stored after a successful one; never write it to a debug line.
struct AccountVO {
    std::int32_t id = 0;
    std::optional<std::string> username;
    std::optional<std::string> password;
};

} // namespace kwibo
