/*
 * Checks page views, events and custom variables and passes them on to a replaceable sink while a
 * session is open. A session is an optional value: starting fills it, stopping empties it, and its
 * presence decides whether anything is accepted. Both kinds of hit meet in send(), which adds the
 * session's variables and the anonymise flag just before delivery. Refusals and sink failures come
 * back as false with a debug line, while bad arguments to startNewSession() throw.
 */
#include "platform/analytics/AnalyticsTracker.h"

#include "platform/analytics/AnalyticsDebugSink.h"
#include "platform/debug/DebugConsole.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace kwibo::platform {
namespace {

// One value for the whole process, shared by the static functions below and created on first use;
// it is not tied to a tracker instance.
std::optional<bool>& supportedSetting()
{
    static std::optional<bool> value;
    return value;
}

// Counts the ASCII digits at the front of text.
std::size_t leadingDigits(std::string_view text)
{
    std::size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9') {
        ++n;
    }
    return n;
}

} // namespace

bool AnalyticsTracker::isSupported()
{
    return supportedSetting().value_or(true);
}

void AnalyticsTracker::setSupportedOverride(std::optional<bool> supported)
{
    supportedSetting() = supported;
}

std::optional<bool> AnalyticsTracker::supportedOverride()
{
    return supportedSetting();
}

AnalyticsTracker::AnalyticsTracker() : sink_(std::make_shared<AnalyticsDebugSink>()) {}

AnalyticsTracker::~AnalyticsTracker() = default;

bool AnalyticsTracker::isValidPropertyId(std::string_view id)
{
    // The length is tested first, so the three index reads stay in range.
    if (id.size() < 3 || (id[0] != 'U' && id[0] != 'u') || (id[1] != 'A' && id[1] != 'a') || id[2] != '-') {
        return false;
    }
    id.remove_prefix(3);
    const std::size_t account = leadingDigits(id);
    // The end-of-text test comes before the read of the character after the digits. For
    // "UA-1234-5" the rest is "1234-5", account is 4 and id[4] is the dash.
    if (account < 4 || account > 10 || account == id.size() || id[account] != '-') {
        return false;
    }
    id.remove_prefix(account + 1);
    const std::size_t property = leadingDigits(id);
    // Comparing with the remaining length refuses trailing text: "5" passes, "5a" has one leading
    // digit but two characters and fails.
    return property >= 1 && property <= 4 && property == id.size();
}

void AnalyticsTracker::startNewSession(const std::string& propertyId, int dispatchIntervalSeconds)
{
    // Both checks stand before stopSession(), so a throw leaves a running session untouched.
    if (!isValidPropertyId(propertyId)) {
        throw std::invalid_argument("analytics: the property id is not \"UA-\", 4 to 10 digits, \"-\", 1 to 4 digits");
    }
    if (dispatchIntervalSeconds < 0) {
        throw std::invalid_argument("analytics: the dispatch interval must not be negative");
    }
    // The old session is closed first so that the sink hears its stop before the new start.
    stopSession();
    session_ = Session{dispatchIntervalSeconds, {}};
    if (debug_) {
        DebugConsole::line("analytics: session started, dispatch every " + std::to_string(dispatchIntervalSeconds) +
                           " s");
    }
    sink_->sessionStarted(propertyId, dispatchIntervalSeconds);
}

void AnalyticsTracker::stopSession()
{
    if (!session_) {
        return;
    }
    // Emptied before the sink is told, so a sink that calls stopSession() again finds no session
    // and returns at once.
    session_.reset();
    if (debug_) {
        DebugConsole::line("analytics: session stopped");
    }
    sink_->sessionStopped();
}

bool AnalyticsTracker::setCustomVar(int slot, const std::string& name, const std::string& value,
                                    AnalyticsCustomVar::Scope scope)
{
    if (slot < 1 || slot > kCustomVarSlots) {
        DebugConsole::line("analytics: custom variable slot " + std::to_string(slot) + " refused; slots are 1 to 5");
        return false;
    }
    if (name.empty()) {
        DebugConsole::line("analytics: custom variable without a name refused");
        return false;
    }
    if (!session_) {
        DebugConsole::line("analytics: no session; custom variable " + std::to_string(slot) + " dropped");
        return false;
    }
    // Slots count from 1 and the array from 0. A slot already in use is overwritten whole: name,
    // value and scope.
    session_->customVars[static_cast<std::size_t>(slot - 1)] = AnalyticsCustomVar{slot, name, value, scope};
    if (debug_) {
        DebugConsole::line("analytics: custom variable " + std::to_string(slot) + " set");
    }
    return true;
}

bool AnalyticsTracker::trackPageview(const std::string& path)
{
    if (path.empty()) {
        DebugConsole::line("analytics: page view without a path dropped");
        return false;
    }
    AnalyticsHit hit;
    hit.kind = AnalyticsHit::Kind::Pageview;
    hit.path = path;
    return send(std::move(hit));
}

bool AnalyticsTracker::trackEvent(const std::string& category, const std::string& action,
                                  std::optional<std::string> label)
{
    if (category.empty() || action.empty()) {
        DebugConsole::line("analytics: event without a category or an action dropped");
        return false;
    }
    AnalyticsHit hit;
    hit.kind = AnalyticsHit::Kind::Event;
    hit.category = category;
    hit.action = action;
    hit.label = std::move(label);
    return send(std::move(hit));
}

void AnalyticsTracker::setSink(std::shared_ptr<AnalyticsSink> sink)
{
    // A sink put in during a session receives the hits that follow but no sessionStarted() call
    // for that session.
    sink_ = sink ? std::move(sink) : std::make_shared<AnalyticsDebugSink>();
}

bool AnalyticsTracker::send(AnalyticsHit hit)
{
    if (!session_) {
        DebugConsole::line(std::string("analytics: no session; ") +
                           (hit.kind == AnalyticsHit::Kind::Pageview ? "page view" : "event") + " dropped");
        return false;
    }
    // The array is walked from the front and unset slots are skipped, so the hit carries its
    // variables in ascending slot order. They are copied, so later changes to the session do not
    // reach a hit already built.
    for (const auto& var : session_->customVars) {
        if (var) {
            hit.customVars.push_back(*var);
        }
    }
    hit.anonymizeIp = anonymizeIp_;
    // Held by a local: a sink may replace itself while it runs.
    const auto sink = sink_;
    try {
        // A std::exception from the sink stops here and becomes false, so a failing sink does not
        // disturb the code that reported the hit.
        sink->send(hit);
    } catch (const std::exception& e) {
        DebugConsole::line(std::string("analytics: the sink failed: ") + e.what());
        return false;
    }
    return true;
}

} // namespace kwibo::platform
