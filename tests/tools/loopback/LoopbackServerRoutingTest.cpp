/*
 * Runs requests through a real client against the loopback HTTPS server to pin down how it picks a
 * route, what it counts and how it binds a port. Each test sets up its routes first and then calls
 * a fetch helper, which drives the client until the request ends and folds status and body into
 * one string. A single comparison such as "200 exact" therefore checks both.
 */
#include "loopback/LoopbackServer.h"

#include "platform/http/HttpClient.h"
#include "platform/http/HttpTestSupport.h"

#include <gtest/gtest.h>

namespace kwibo::testing {
namespace {

class LoopbackServerRoutingTest : public HttpsFixture {
protected:
    static ServerReply says(std::string text) { return ServerReply{200, {}, std::move(text)}; }

    // A request that does not end in time fails the expectation but does not stop the test, so the
    // returned string then shows whatever the log held by then.
    static std::string fetch(platform::HttpClient& client, LoopbackServer& server, const std::string& path)
    {
        auto request = client.get(server.url(path));
        auto log = record(*request);
        EXPECT_TRUE(pumpUntil(client, [&] { return log->ended(); }));
        return std::to_string(log->responseStatus) + " " + log->body;
    }
    std::string fetch(const std::string& path) { return fetch(client_, server_, path); }
};

// Covers the fallbacks too: "/a/exactly" differs from the exact route, so the "/a/" prefix takes
// it, and "/a/b/c" matches both prefixes, where the longer one wins although it was added later.
TEST_F(LoopbackServerRoutingTest, ExactRoutesBeforeTheLongestPrefix)
{
    server_.reply("GET", "/a/exact", says("exact"));
    server_.handlePrefix("GET", "/a/", [](const loopback::RecordedRequest& r) { return says("short " + r.path); });
    server_.handlePrefix("GET", "/a/b/", [](const loopback::RecordedRequest& r) { return says("long " + r.path); });
    server_.handlePrefix("POST", "/p/", [](const loopback::RecordedRequest&) { return says("post"); });

    EXPECT_EQ(fetch("/a/exact"), "200 exact");
    EXPECT_EQ(fetch("/a/exactly"), "200 short /a/exactly");
    EXPECT_EQ(fetch("/a/b/c"), "200 long /a/b/c");
    // Without its last slash the path does not start with "/a/b/", so only "/a/" fits.
    EXPECT_EQ(fetch("/a/b"), "200 short /a/b");
    EXPECT_EQ(fetch("/a"), "404 not found");
    EXPECT_EQ(fetch("/p/x"), "404 not found") << "a prefix route keeps its method";
}

TEST_F(LoopbackServerRoutingTest, RecordingCanBeSwitchedOff)
{
    server_.reply("GET", "/x", says("x"));
    fetch("/x");
    // The first fetch has been counted by now; the second is still answered but leaves the count
    // at 1.
    server_.setRecording(false);
    EXPECT_EQ(fetch("/x"), "200 x");
    EXPECT_EQ(server_.requestCount(), 1u);
}

TEST_F(LoopbackServerRoutingTest, AFixedPortIsServedAndNeverShared)
{
    int port = 0;
    {
        // Given no port, the server finds one itself; the inner scope ends it so that the number
        // can be asked for again below.
        LoopbackServer any(certs_->serverCertFile(), certs_->serverKeyFile());
        port = any.port();
    }
    // The port just freed is free again, unless something took it in
    // between (then this bind fails loudly).
    LoopbackServer fixed(certs_->serverCertFile(), certs_->serverKeyFile(), port);
    EXPECT_EQ(fixed.port(), port);
    fixed.reply("GET", "/x", says("fixed"));
    // Made after the server, so it goes first and no idle connection holds
    // the server's shutdown.
    platform::HttpClient client(fastConfig());
    // The fixture's own client and server are not used here, hence the overload that takes both.
    EXPECT_EQ(fetch(client, fixed, "/x"), "200 fixed");
    try {
        LoopbackServer second(certs_->serverCertFile(), certs_->serverKeyFile(), port);
        FAIL() << "two servers on port " << port;
    } catch (const std::runtime_error& e) {
        // The error has to name the port, so that a clash can be understood from the message
        // alone.
        EXPECT_NE(std::string(e.what()).find(std::to_string(port)), std::string::npos) << e.what();
    }
    // TCP ports end at 65535, so 70000 must be refused and not cut down to 16 bits.
    EXPECT_THROW(LoopbackServer(certs_->serverCertFile(), certs_->serverKeyFile(), 70000), std::runtime_error);
}

} // namespace
} // namespace kwibo::testing
