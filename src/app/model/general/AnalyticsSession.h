#pragma once

#include <string>

namespace kwibo::platform {
class AnalyticsTracker;
} // namespace kwibo::platform

namespace kwibo {

// The app's analytics session for a market: its property id, the custom
// variables "OS" and "VERSION", debug and IP anonymisation off. Started by
// the entry class on activation and by the login screen's market flags.
class AnalyticsSession {
public:
    // nl, pl, and us for any other market.
    static const char* propertyIdFor(const std::string& market);
    // A new session (ending a running one); nothing where analytics is
    // unsupported (one debug line). Returns whether a session started.
    static bool start(platform::AnalyticsTracker& tracker, const std::string& market);
};

} // namespace kwibo
