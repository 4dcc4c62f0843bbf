#pragma once

#include <string>

namespace kwibo::platform {

// One custom variable as it goes out with a hit.
struct AnalyticsCustomVar {
    // The analytics client's scopes; page is its default.
    enum class Scope { Visitor = 1, Session = 2, Page = 3 };

    int slot = 0;
    std::string name;
    std::string value;
    Scope scope = Scope::Page;

    bool operator==(const AnalyticsCustomVar&) const = default;
};

} // namespace kwibo::platform
