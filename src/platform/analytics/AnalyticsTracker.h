#pragma once

#include "platform/analytics/AnalyticsCustomVar.h"
#include "platform/analytics/AnalyticsSink.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kwibo::platform {

// The analytics client: sessions per property id, custom variables, page
// views and events.
//
// Hits go to a sink; on the desktop that writes debug lines and nothing
// leaves the machine. Hits and custom variables outside a session (before
// the first start, after a stop) are dropped with a debug line. Custom
// variables belong to the session: once set they go with every following
// hit, until replaced or the session ends; a new session starts with none.
// The debug and anonymise-IP flags outlive sessions.
class AnalyticsTracker {
public:
    static constexpr int kDefaultDispatchIntervalSeconds = 20;
    static constexpr int kCustomVarSlots = 5;

    // True on the desktop; tests can pretend otherwise (std::nullopt resets).
    static bool isSupported();
    static void setSupportedOverride(std::optional<bool> supported);
    static std::optional<bool> supportedOverride();

    // The app's one tracker belongs to the Runtime (Runtime::analytics()).
    AnalyticsTracker();
    AnalyticsTracker(const AnalyticsTracker&) = delete;
    AnalyticsTracker& operator=(const AnalyticsTracker&) = delete;
    ~AnalyticsTracker();

    // "UA-", 4 to 10 digits, "-", 1 to 4 digits; letters in either case.
    static bool isValidPropertyId(std::string_view propertyId);

    // Ends a running session first. A malformed property id or a negative
    // interval throws std::invalid_argument (the message leaves the id out)
    // and leaves the tracker as it was: property ids are build settings, so
    // that is a fault of the build.
    void startNewSession(const std::string& propertyId, int dispatchIntervalSeconds = kDefaultDispatchIntervalSeconds);
    void stopSession();
    bool hasSession() const { return session_.has_value(); }
    int dispatchIntervalSeconds() const { return session_ ? session_->dispatchIntervalSeconds : 0; }

    // Slots 1 to 5 and a non-empty name; otherwise refused with a debug line.
    bool setCustomVar(int slot, const std::string& name, const std::string& value,
                      AnalyticsCustomVar::Scope scope = AnalyticsCustomVar::Scope::Page);

    // With debug on, session starts and stops and custom variables are also
    // written as debug lines.
    void setDebug(bool debug) { debug_ = debug; }
    bool debug() const { return debug_; }
    void setAnonymizeIp(bool anonymize) { anonymizeIp_ = anonymize; }
    bool anonymizeIp() const { return anonymizeIp_; }

    // Return whether the hit went to the sink.
    bool trackPageview(const std::string& path);
    bool trackEvent(const std::string& category, const std::string& action,
                    std::optional<std::string> label = std::nullopt);

    // Nullptr restores the debug-line sink.
    void setSink(std::shared_ptr<AnalyticsSink> sink);

private:
    struct Session {
        int dispatchIntervalSeconds = 0;
        std::array<std::optional<AnalyticsCustomVar>, kCustomVarSlots> customVars;
    };

    bool send(AnalyticsHit hit);

    std::shared_ptr<AnalyticsSink> sink_;
    std::optional<Session> session_;
    bool debug_ = false;
    bool anonymizeIp_ = false;
};

} // namespace kwibo::platform
