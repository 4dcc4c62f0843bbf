/*
 * Checks what an analytics tracker accepts, refuses and passes on. Most tests send calls through a
 * tracker wired to a recording sink, then compare the sessions and hits that arrived there.
 * Refusals show up as a false result or an exception, and where a DebugCapture is in place its
 * line count proves that each refusal was logged once. The last two tests build no fixture: one
 * reads the default sink's text, the other the static support flag.
 */
#include "platform/analytics/AnalyticsTracker.h"

#include "platform/analytics/AnalyticsDebugSink.h"
#include "platform/analytics/RecordingAnalyticsSink.h"
#include "platform/debug/DebugCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace kwibo::platform;

namespace {

using Scope = AnalyticsCustomVar::Scope;

// GoogleTest builds a new fixture for each test, so sessions, variables and recorded hits do not
// carry over. The sink member exists before SetUp runs, and the test keeps its own pointer to read
// back what the tracker sent.
class AnalyticsTrackerTest : public ::testing::Test {
protected:
    void SetUp() override { tracker.setSink(sink); }

    AnalyticsTracker tracker;
    std::shared_ptr<RecordingAnalyticsSink> sink = std::make_shared<RecordingAnalyticsSink>();
};

// Builds an expected hit. The kind is left at its default, and vars must be listed in the order
// the tracker reports them, since hits are compared whole.
AnalyticsHit pageview(std::string path, std::vector<AnalyticsCustomVar> vars = {})
{
    AnalyticsHit hit;
    hit.path = std::move(path);
    hit.customVars = std::move(vars);
    return hit;
}

// The label is optional because a missing label and an empty one are different hits: nullopt
// stands for a call without a label, "" for an empty label that was passed.
AnalyticsHit event(std::string category, std::string action, std::optional<std::string> label,
                   std::vector<AnalyticsCustomVar> vars = {})
{
    AnalyticsHit hit;
    hit.kind = AnalyticsHit::Kind::Event;
    hit.category = std::move(category);
    hit.action = std::move(action);
    hit.label = std::move(label);
    hit.customVars = std::move(vars);
    return hit;
}

} // namespace

TEST_F(AnalyticsTrackerTest, PropertyIdMustBeUaDigitsDashDigits)
{
    // The rows pin the limits from both sides: 4 to 10 digits in the first group (123 and
    // 12345678901 fail), 1 to 4 in the second (12345 fails), and a prefix in either case. Spaces,
    // a newline, a sign or a third group must fail as well.
    const struct {
        const char* id;
        bool valid;
    } cases[] = {
        {"UA-1234-1", true},
        {"UA-1234567890-1234", true},
        {"ua-12345-12", true},
        {"Ua-12345678-3", true},
        {"UA-123-1", false},
        {"UA-12345678901-1", false},
        {"UA-1234-12345", false},
        {"UA-1234-", false},
        {"UA--1", false},
        {"UA-1234", false},
        {"XA-1234-1", false},
        {"UA_1234-1", false},
        {" UA-1234-1", false},
        {"UA-1234-1 ", false},
        {"UA-1234-1\n", false},
        {"UA-12a4-1", false},
        {"UA-1234-1-1", false},
        {"UA-+1234-1", false},
        {"", false},
        {"UA-", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnalyticsTracker::isValidPropertyId(c.id), c.valid) << c.id;
        if (c.valid) {
            // The tracker is reused through the loop, so each valid id after the first also starts
            // over a running session.
            EXPECT_NO_THROW(tracker.startNewSession(c.id)) << c.id;
            EXPECT_TRUE(tracker.hasSession());
        } else {
            try {
                tracker.startNewSession(c.id);
                ADD_FAILURE() << "accepted " << c.id;
            } catch (const std::invalid_argument& e) {
                // The id stays out of messages.
                if (std::string(c.id).size() > 3) {
                    EXPECT_EQ(std::string(e.what()).find(c.id), std::string::npos) << e.what();
                }
            }
        }
    }
}

TEST_F(AnalyticsTrackerTest, AFailedStartLeavesTheRunningSessionAlone)
{
    tracker.startNewSession("UA-12345678-1");
    ASSERT_TRUE(tracker.setCustomVar(1, "OS", "Linux"));
    // One start fails on the id, the next on the negative interval. Both must throw before the old
    // session is touched: its interval, its custom variable and the single recorded session are
    // checked below.
    EXPECT_THROW(tracker.startNewSession("UA-1-1"), std::invalid_argument);
    EXPECT_THROW(tracker.startNewSession("UA-12345678-1", -1), std::invalid_argument);
    EXPECT_TRUE(tracker.hasSession());
    EXPECT_EQ(tracker.dispatchIntervalSeconds(), 20);
    tracker.trackPageview("/APP/LOGIN");
    ASSERT_EQ(sink->hits().size(), 1u);
    EXPECT_EQ(sink->hits()[0].customVars.size(), 1u);
    EXPECT_EQ(sink->sessions().size(), 1u);
}

TEST_F(AnalyticsTrackerTest, HitsInOrderWithTheCustomVariablesSetBeforeThem)
{
    tracker.startNewSession("UA-12345678-3");
    tracker.setCustomVar(1, "OS", "Linux 6.1.0");
    tracker.trackPageview("/APP/LOGIN");
    tracker.setCustomVar(2, "VERSION", "1.0.0", Scope::Session);
    tracker.trackEvent("/APP/LOGIN", "LOGIN");
    // Hits carry the variables as they stood when tracked, so this change must not reach the two
    // hits already sent. They keep 6.1.0 while the later two show 6.2.0.
    tracker.setCustomVar(1, "OS", "Linux 6.2.0"); // replaces slot 1
    tracker.setAnonymizeIp(true);
    tracker.trackEvent("/APP/METER/COUPON_CREATE", "REWARD_SENT", "b_Ice cream ");
    tracker.trackEvent("/APP/SIDEMENU", "SWITCH_USER", "");

    const AnalyticsCustomVar os{1, "OS", "Linux 6.1.0", Scope::Page};
    const AnalyticsCustomVar newOs{1, "OS", "Linux 6.2.0", Scope::Page};
    const AnalyticsCustomVar version{2, "VERSION", "1.0.0", Scope::Session};
    // Takes the hit by value, so the flag is set on a copy of the expected hit. Only hits tracked
    // after setAnonymizeIp carry it.
    auto anonymous = [](AnalyticsHit hit) {
        hit.anonymizeIp = true;
        return hit;
    };
    EXPECT_EQ(sink->hits(),
              (std::vector<AnalyticsHit>{
                  pageview("/APP/LOGIN", {os}),
                  event("/APP/LOGIN", "LOGIN", std::nullopt, {os, version}),
                  anonymous(event("/APP/METER/COUPON_CREATE", "REWARD_SENT", "b_Ice cream ", {newOs, version})),
                  anonymous(event("/APP/SIDEMENU", "SWITCH_USER", "", {newOs, version})),
              }));
}

TEST_F(AnalyticsTrackerTest, NothingGoesOutsideASession)
{
    DebugCapture capture;
    EXPECT_FALSE(tracker.trackPageview("/APP/LOGIN"));
    EXPECT_FALSE(tracker.trackEvent("/APP/LOGIN", "LOGIN"));
    EXPECT_FALSE(tracker.setCustomVar(1, "OS", "Linux"));
    tracker.stopSession(); // no session: nothing to stop
    // Three refused calls give three lines; stopping without a session adds none.
    EXPECT_EQ(capture.lines().size(), 3u);

    tracker.startNewSession("UA-12345678-1");
    tracker.setCustomVar(1, "OS", "Linux");
    tracker.trackPageview("/APP/LOGIN");
    tracker.stopSession();
    EXPECT_FALSE(tracker.trackPageview("/APP/LOGIN/METER"));
    EXPECT_FALSE(tracker.hasSession());

    // A new session starts without the old custom variables.
    tracker.startNewSession("UA-12345678-6", 5);
    tracker.trackPageview("/APP/LOGIN");
    // Only the pageviews made inside a session count; the one sent after stopSession is absent.
    ASSERT_EQ(sink->hits().size(), 2u);
    EXPECT_EQ(sink->hits()[0].customVars.size(), 1u);
    EXPECT_TRUE(sink->hits()[1].customVars.empty());
    ASSERT_EQ(sink->sessions().size(), 2u);
    EXPECT_TRUE(sink->sessions()[0].stopped);
    EXPECT_EQ(sink->sessions()[1].propertyId, "UA-12345678-6");
    EXPECT_EQ(sink->sessions()[1].dispatchIntervalSeconds, 5);
}

TEST_F(AnalyticsTrackerTest, StartingAgainEndsTheRunningSessionFirst)
{
    tracker.startNewSession("UA-12345678-1");
    tracker.startNewSession("UA-12345678-3");
    ASSERT_EQ(sink->sessions().size(), 2u);
    EXPECT_TRUE(sink->sessions()[0].stopped);
    EXPECT_FALSE(sink->sessions()[1].stopped);
    EXPECT_EQ(sink->sessions()[0].dispatchIntervalSeconds, AnalyticsTracker::kDefaultDispatchIntervalSeconds);
}

TEST_F(AnalyticsTrackerTest, BadCustomVariablesAndHitsAreRefused)
{
    tracker.startNewSession("UA-12345678-1");
    // The capture begins after the session start, so only refusals are counted.
    DebugCapture capture;
    for (int slot : {0, 6, -1, 100}) {
        EXPECT_FALSE(tracker.setCustomVar(slot, "OS", "Linux")) << slot;
    }
    EXPECT_FALSE(tracker.setCustomVar(1, "", "Linux"));
    EXPECT_FALSE(tracker.trackPageview(""));
    EXPECT_FALSE(tracker.trackEvent("", "LOGIN"));
    EXPECT_FALSE(tracker.trackEvent("/APP", ""));
    // Four bad slots, an empty variable name, an empty path, an empty category and an empty action
    // make eight.
    EXPECT_EQ(capture.lines().size(), 8u);
    // Slot 5 is the highest accepted, and an empty value is allowed where an empty name is not.
    EXPECT_TRUE(tracker.setCustomVar(5, "X", ""));
    EXPECT_TRUE(tracker.trackPageview("/APP"));
    ASSERT_EQ(sink->hits().size(), 1u);
    EXPECT_EQ(sink->hits()[0].customVars, (std::vector<AnalyticsCustomVar>{{5, "X", "", Scope::Page}}));
}

TEST(AnalyticsDebugSink, OneLinePerHitAndNoPropertyId)
{
    AnalyticsTracker tracker; // the default sink
    DebugCapture capture;
    tracker.setDebug(true);
    tracker.startNewSession("UA-87654321-1");
    tracker.setCustomVar(1, "OS", "Linux 6.1");
    tracker.trackPageview("/APP/LOGIN");
    // The newline must come out as "?", or this hit would spread over two lines. The quotes keep
    // the label's trailing space visible.
    tracker.trackEvent("/APP/COUPON_CREATE", "REWARD_SENT", "b_Ice\ncream ");
    tracker.stopSession();

    EXPECT_TRUE(capture.contains("analytics: pageview /APP/LOGIN [1 OS=Linux 6.1]"));
    EXPECT_TRUE(capture.contains("analytics: event /APP/COUPON_CREATE REWARD_SENT label \"b_Ice?cream \""));
    EXPECT_FALSE(capture.contains("87654321"));
    EXPECT_EQ(capture.lines().size(), 5u); // start, custom variable, two hits, stop
}

TEST(AnalyticsTracker, SupportedOnTheDesktop)
{
    EXPECT_TRUE(AnalyticsTracker::isSupported());
    AnalyticsTracker::setSupportedOverride(false);
    EXPECT_FALSE(AnalyticsTracker::isSupported());
    // The override is static and outlives this test, so it has to be cleared or later tests in the
    // process would see analytics as unsupported.
    AnalyticsTracker::setSupportedOverride(std::nullopt);
    EXPECT_TRUE(AnalyticsTracker::isSupported());
}
