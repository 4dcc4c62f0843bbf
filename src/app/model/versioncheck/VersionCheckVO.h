#pragma once

#include <optional>
#include <string>

namespace kwibo {

// The version-check answer: whether this version must be updated, the
// dialog's text and the link it opens.
struct VersionCheckVO {
    bool forceUpdate = false;
    std::optional<std::string> message;
    std::optional<std::string> url;
};

} // namespace kwibo
