#pragma once

#include "platform/analytics/AnalyticsSink.h"

#include <string>

namespace kwibo::platform {

// The desktop's sink: one debug line per hit, nothing over the network.
// The property id is never printed.
//   analytics: pageview /APP/LOGIN [1 OS=Linux 6.1, 2 VERSION=1.0.0]
//   analytics: event /APP/COUPON_CREATE REWARD_SENT label "b_Ice cream "
class AnalyticsDebugSink : public AnalyticsSink {
public:
    void send(const AnalyticsHit& hit) override;

    static std::string format(const AnalyticsHit& hit);
};

} // namespace kwibo::platform
