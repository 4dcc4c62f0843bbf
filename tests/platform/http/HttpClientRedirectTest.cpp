/*
 * Pins how the HTTP client treats redirects and hands over header values, using loopback servers.
 * The parameterised test scripts a first hop that leaves the API's origin or would resend a POST
 * form, then expects a security error and no second request. Another test covers the POST
 * redirects that are followed, as a GET without a body, and the last one checks header trimming
 * against hand-written reply bytes. Replies are scripted before the request is made, and the
 * client is pumped until the recorded log has ended; the checks mean nothing before that.
 */
#include "HttpTestSupport.h"

#include "loopback/RawReplyServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>

namespace kwibo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;

// The API's origin (the fixture's server) and a second origin: the same
// host on another port.
class HttpRedirectTest : public HttpsFixture {
protected:
    // Serves the same certificate files as the fixture's server, so the certificate is not what
    // sets a hop to it apart.
    LoopbackServer other_{certs_->serverCertFile(), certs_->serverKeyFile()};
    LoopbackServer plain_;
};

// One redirect to refuse. The label doubles as the test's name and as the text printed on failure.
struct RedirectCase {
    const char* label;
    const char* method;
    int status;
    // Where the Location points: "same", "other port", "other host",
    // "plain http", "scheme-relative other port".
    const char* target;
};

// GoogleTest finds this by argument-dependent lookup; without it, a failing case would be printed
// as raw bytes.
void PrintTo(const RedirectCase& c, std::ostream* os)
{
    *os << c.label;
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique:
// "POST 307 other port" becomes "POST_307_other_port".
std::string caseName(const ::testing::TestParamInfo<RedirectCase>& param)
{
    std::string name = param.param.label;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

class HttpRedirectRefusalTest : public HttpRedirectTest, public ::testing::WithParamInterface<RedirectCase> {
protected:
    // The ports are known only at run time, so the case table holds words and the URL is built
    // here. A word that matches no branch gets the scheme-relative form.
    std::string location(const std::string& target) const
    {
        const std::string port = std::to_string(server_.port());
        if (target == "same") {
            return server_.url("/landing");
        }
        if (target == "other port") {
            return other_.url("/landing");
        }
        if (target == "other host") {
            // Same server and port under another name, so only the host differs. If followed, it
            // would show as a second request on server_.
            return "https://localhost:" + port + "/landing";
        }
        if (target == "plain http") {
            return "http://127.0.0.1:" + std::to_string(plain_.port()) + "/landing";
        }
        // Takes its scheme from the request, which is https here, so only the port differs.
        return "//127.0.0.1:" + std::to_string(other_.port()) + "/landing";
    }
};

TEST_P(HttpRedirectRefusalTest, ARedirectOffTheOriginOrOneThatWouldResendTheFormIsASecurityError)
{
    const auto& c = GetParam();
    const ServerReply landing{200, {}, "{\"statusCode\":0}", "text/plain", {}};
    // Each server can answer the landing page, so a followed redirect would end in a normal,
    // counted reply and not in some unrelated failure.
    for (LoopbackServer* server : {&server_, &other_, &plain_}) {
        server->reply("*", "/landing", landing);
    }
    server_.reply(c.method, "/login", {c.status, {{"Location", location(c.target)}}, "moved", "text/plain", {}});

    auto request = std::string(c.method) == "POST"
                       ? client_.post(server_.url("/login"), {{"username", "u"}, {"password", "secret"}})
                       : client_.get(server_.url("/login"));
    auto log = record(*request);
    ASSERT_TRUE(pumpUntil(client_, [&] { return log->ended(); })) << c.label;

    // The redirect's own status is still reported before the refusal, but its body "moved" is not
    // delivered.
    EXPECT_THAT(log->events, ElementsAre("httpStatus", "securityError")) << c.label;
    EXPECT_THAT(log->message, HasSubstr("refused")) << c.label;
    EXPECT_TRUE(log->body.empty()) << c.label;
    // Only the first hop reached a server: no other host saw the form, and
    // the API did not get it twice.
    EXPECT_EQ(server_.requestCount(), 1u) << c.label;
    EXPECT_EQ(other_.requestCount(), 0u) << c.label;
    EXPECT_EQ(plain_.requestCount(), 0u) << c.label;
}

// A 307 or 308 tells the client to repeat the method and body, so those are refused for a POST
// even on the same origin.
INSTANTIATE_TEST_SUITE_P(Cases, HttpRedirectRefusalTest,
                         ::testing::Values(RedirectCase{"POST 307 other port", "POST", 307, "other port"},
                                           RedirectCase{"POST 302 other port", "POST", 302, "other port"},
                                           RedirectCase{"POST 308 other host", "POST", 308, "other host"},
                                           RedirectCase{"POST 307 same origin", "POST", 307, "same"},
                                           RedirectCase{"POST 308 same origin", "POST", 308, "same"},
                                           RedirectCase{"GET 302 other port", "GET", 302, "other port"},
                                           RedirectCase{"GET 301 other host", "GET", 301, "other host"},
                                           RedirectCase{"GET 307 plain http", "GET", 307, "plain http"},
                                           RedirectCase{"GET 302 scheme-relative", "GET", 302,
                                                        "scheme-relative other port"}),
                         caseName);

TEST_F(HttpRedirectTest, APostRedirectedOnItsOriginIsFollowedAsAGetWithoutTheForm)
{
    // The scheme and host as written may differ in case.
    const std::string upper = "HTTPS://127.0.0.1:" + std::to_string(server_.port()) + "/landing";
    server_.reply("GET", "/landing", {200, {}, "{\"statusCode\":0}", "text/plain", {}});
    for (const int status : {301, 302, 303}) {
        const std::string path = "/login" + std::to_string(status);
        server_.reply("POST", path, {status, {{"Location", upper}}, "moved", "text/plain", {}});
        // The server keeps its count across the loop, so each pass is measured from here: one POST
        // and one GET make two more.
        const auto before = server_.requestCount();
        auto request = client_.post(server_.url(path), {{"password", "secret"}});
        auto log = record(*request);
        ASSERT_TRUE(pumpUntil(client_, [&] { return log->ended(); })) << status;

        EXPECT_EQ(log->events, completeEvents()) << status;
        EXPECT_EQ(log->body, "{\"statusCode\":0}") << status;
        const auto received = server_.requests();
        ASSERT_EQ(received.size(), before + 2) << status;
        EXPECT_EQ(received.back().method, "GET") << status;
        EXPECT_EQ(received.back().path, "/landing") << status;
        EXPECT_EQ(received.back().body, "") << status;
    }
}

TEST(HttpHeaderValueTest, ValuesComeWithoutLineEndsOrOuterBlanks)
{
    // A raw server lets the test choose the exact bytes: no value at all, blanks only, and a blank
    // after the value.
    loopback::RawReplyServer server;
    server.setReply("HTTP/1.1 200 OK\r\nX-Empty:\r\nX-Blank:   \r\nCache-Control: max-age=60 \r\n"
                    "Content-Length: 2\r\n\r\n{}");
    platform::HttpClient client;
    auto request = client.get(server.url("/children"));
    auto log = record(*request);
    ASSERT_TRUE(pumpUntil(client, [&] { return log->ended(); }));

    EXPECT_EQ(log->events, completeEvents());
    // A superset check, because the reply also carries Content-Length.
    EXPECT_THAT(log->headers, ::testing::IsSupersetOf(
                                  {Pair("X-Empty", ""), Pair("X-Blank", ""), Pair("Cache-Control", "max-age=60")}));
}

} // namespace
} // namespace kwibo::testing
