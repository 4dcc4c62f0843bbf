/*
 * Picks the analytics property for a market and opens a tracker session on it. start() checks for
 * support first, then starts the session, and only then sets the custom variables and flags on the
 * same tracker.
 */
#include "app/model/general/AnalyticsSession.h"

#include "app/model/constants/GAConstants.h"
#include "platform/analytics/AnalyticsTracker.h"
#include "platform/debug/DebugConsole.h"
#include "platform/device/DeviceInfo.h"

namespace kwibo {

const char* AnalyticsSession::propertyIdFor(const std::string& market)
{
    // The comparison is case-sensitive, so "NL" falls through to the us property.
    if (market == "nl") {
        return GAConstants::SESSION_KEY_PRODUCTION_NL;
    }
    if (market == "pl") {
        return GAConstants::SESSION_KEY_PRODUCTION_PL;
    }
    return GAConstants::SESSION_KEY_PRODUCTION_US;
}

bool AnalyticsSession::start(platform::AnalyticsTracker& tracker, const std::string& market)
{
    // Returning before the first tracker call leaves a session that was already there as it is.
    if (!platform::AnalyticsTracker::isSupported()) {
        platform::DebugConsole::line("analytics: not supported on this device; no session");
        return false;
    }
    const std::string version = platform::DeviceInfo::appVersion();
    tracker.startNewSession(propertyIdFor(market), platform::AnalyticsTracker::kDefaultDispatchIntervalSeconds);
    tracker.setCustomVar(1, "OS", platform::DeviceInfo::os());
    tracker.setCustomVar(2, "VERSION", version);
    tracker.setDebug(false);
    tracker.setAnonymizeIp(false);
    return true;
}

} // namespace kwibo
