/*
 * Stores copies of hits and session starts in memory so that they can be compared afterwards. A
 * stop adds no entry but marks the latest session.
 */
#pragma once

#include "platform/analytics/AnalyticsSink.h"

#include <string>
#include <vector>

namespace kwibo::platform {

// Keeps everything the tracker sends, for tests.
class RecordingAnalyticsSink : public AnalyticsSink {
public:
    struct Session {
        std::string propertyId;
        int dispatchIntervalSeconds = 0;
        bool stopped = false;
    };

    void sessionStarted(const std::string& propertyId, int dispatchIntervalSeconds) override;
    void sessionStopped() override;
    void send(const AnalyticsHit& hit) override { hits_.push_back(hit); }

    // Returned by reference: later hits show up in it and clear() empties it.
    const std::vector<AnalyticsHit>& hits() const { return hits_; }
    const std::vector<Session>& sessions() const { return sessions_; }
    void clear();

private:
    std::vector<AnalyticsHit> hits_;
    std::vector<Session> sessions_;
};

} // namespace kwibo::platform
