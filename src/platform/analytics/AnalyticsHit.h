#pragma once

#include "platform/analytics/AnalyticsCustomVar.h"

#include <optional>
#include <string>
#include <vector>

namespace kwibo::platform {

// One page view or event, with the custom variables set at the time, by slot.
struct AnalyticsHit {
    enum class Kind { Pageview, Event };

    Kind kind = Kind::Pageview;
    std::string path;     // page views
    std::string category; // events, with action and label
    std::string action;
    std::optional<std::string> label;
    std::vector<AnalyticsCustomVar> customVars;
    bool anonymizeIp = false;

    bool operator==(const AnalyticsHit&) const = default;
};

} // namespace kwibo::platform
