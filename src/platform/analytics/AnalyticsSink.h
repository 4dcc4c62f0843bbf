#pragma once

#include "platform/analytics/AnalyticsHit.h"

#include <string>

namespace kwibo::platform {

// Where the tracker's hits go. The desktop's default writes debug lines;
// tests record. A sink that sent hits over the network would get the
// property id from sessionStarted; nothing on the desktop does.
class AnalyticsSink {
public:
    AnalyticsSink() = default;
    AnalyticsSink(const AnalyticsSink&) = delete;
    AnalyticsSink& operator=(const AnalyticsSink&) = delete;
    virtual ~AnalyticsSink() = default;

    virtual void sessionStarted(const std::string& propertyId, int dispatchIntervalSeconds)
    {
        static_cast<void>(propertyId);
        static_cast<void>(dispatchIntervalSeconds);
    }
    virtual void sessionStopped() {}
    virtual void send(const AnalyticsHit& hit) = 0;
};

} // namespace kwibo::platform
