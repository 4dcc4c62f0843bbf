/*
 * Appends what the tracker reports to two lists, in order of arrival, until clear() empties both.
 */
#include "platform/analytics/RecordingAnalyticsSink.h"

namespace kwibo::platform {

void RecordingAnalyticsSink::sessionStarted(const std::string& propertyId, int dispatchIntervalSeconds)
{
    sessions_.push_back({propertyId, dispatchIntervalSeconds, false});
}

void RecordingAnalyticsSink::sessionStopped()
{
    // The list can be empty here if the sink was set or cleared during a session.
    if (!sessions_.empty()) {
        sessions_.back().stopped = true;
    }
}

void RecordingAnalyticsSink::clear()
{
    hits_.clear();
    sessions_.clear();
}

} // namespace kwibo::platform
