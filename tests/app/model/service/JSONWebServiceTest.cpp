#include "app/model/service/JSONWebService.h"

#include "app/model/service/ServiceTestServer.h"
#include "support/SilentListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kwibo;
using platform::HttpHeaders;

namespace {

TEST(JSONWebServiceMaxAge, HeadersTable)
{
    const struct {
        HttpHeaders headers;
        int expected;
    } cases[] = {
        {{{"Cache-Control", "max-age=600"}}, 600},
        {{{"Cache-Control", "public, max-age=3600"}}, 3600},
        {{{"Cache-Control", "private, max-age=0"}}, 0},
        {{{"Cache-Control", "max-age=600, private"}}, 0},
        {{{"Cache-Control", "max-age=600  \t"}}, 600},
        {{{"Cache-Control", "max-age="}}, 0},
        {{{"Cache-Control", "max-age=12.9"}}, 12},
        {{{"Cache-Control", "max-age=-7.5"}}, -7},
        {{{"Cache-Control", "max-age=4294967896"}}, 600},
        {{{"Cache-Control", "max-age=0x10"}}, 0},
        {{{"Cache-Control", "max-age=60"}, {"Cache-Control", "no-cache"}}, 60},
        {{{"Cache-Control", "max-age=60"}, {"Cache-Control", "s-maxage=600"}}, 60},
        {{{"Cache-Control", "max-age=60"}, {"Cache-Control", "Max-Age=600"}}, 60},
        {{{"Cache-Control", "max-age=60"}, {"cache-control", "max-age=600"}}, 60},
        {{{"Cache-Control", "max-age=60"}, {"Cache-Control", "max-age=5"}}, 5},
        {{{"Cache-Control", "max-age=60"}, {"Cache-Control", "max-age=oops"}}, 0},
        {{{"Cache-Control", "max-age=1 max-age=2"}}, 0},
        {{{"Expires", "max-age=600"}}, 0},
        {{}, 0},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& [name, value] : c.headers) {
            shown.append(name).append(": ").append(value).append("; ");
        }
        EXPECT_EQ(JSONWebService::maxAgeFromHeaders(c.headers), c.expected) << shown;
    }
}

// What one transport reported, in order.
struct Reports {
    std::vector<std::string> events;
    // The -1 defaults mean that no callback has written the field, which keeps a reported status
    // or max-age of 0 apart from no report.
    int status = -1;
    int maxAge = -1;
    std::string body;
    int id = -1;

    // Looks at the last event alone, so a status does not end the wait, and a status arriving
    // after the outcome would keep it running until the timeout.
    bool ended() const
    {
        return !events.empty() &&
               (events.back() == "complete" || events.back() == "ioError" || events.back() == "securityError");
    }
};

class JSONWebServiceTest : public kwibo::testing::ServiceServerTest {
protected:
    std::shared_ptr<JSONWebService> send(int id, const std::string& url,
                                         const std::optional<platform::FormFields>& fields = std::nullopt)
    {
        auto transport = std::make_shared<JSONWebService>(id, runtime().http());
        transport->jsonWebServiceHttpStatus.add([this](platform::HttpStatusEvent& e, int callId) {
            reports_.events.push_back("status");
            reports_.status = e.status();
            reports_.id = callId;
        });
        transport->jsonWebServiceCompleteSignal.add([this](platform::HttpCompleteEvent& e, int callId, int maxAge) {
            reports_.events.push_back("complete");
            reports_.body = e.text();
            reports_.maxAge = maxAge;
            reports_.id = callId;
        });
        transport->jsonWebServiceIOErrorSignal.add(
            [this](platform::HttpErrorEvent&, int) { reports_.events.push_back("ioError"); });
        transport->jsonWebServiceSecurityErrorSignal.add(
            [this](platform::HttpErrorEvent&, int) { reports_.events.push_back("securityError"); });
        transport->sendPostRequestWithURLVariables(url, fields);
        return transport;
    }

    Reports reports_;
};

TEST_F(JSONWebServiceTest, PostWithoutFieldsHasNoBodyAndCompletesWithMaxAgeZero)
{
    server_.reply("POST", "/logoff", {200, {}, "{\"statusCode\":0}", "application/json"});
    auto transport = send(2, server_.url("/logoff"));
    ASSERT_TRUE(pumpUntil([&] { return reports_.ended(); }));
    EXPECT_EQ(reports_.events, (std::vector<std::string>{"status", "complete"}));
    EXPECT_EQ(reports_.status, 200);
    EXPECT_EQ(reports_.id, 2);
    EXPECT_EQ(reports_.maxAge, 0);
    EXPECT_EQ(reports_.body, "{\"statusCode\":0}");
    EXPECT_EQ(transport->loader()->data, reports_.body);
    EXPECT_EQ(transport->loader()->currentURLRequest.url, server_.url("/logoff"));
    // Header names must keep their case for the max-age lookup.
    EXPECT_EQ(transport->loader()->request()->httpVersion(), platform::HttpVersion::Http11);

    auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, "");
}

TEST_F(JSONWebServiceTest, FormFieldsAndTheLastMaxAgeOfTheReplyGoThrough)
{
    // A 403 with a body still ends in "complete", because an HTTP error status is an answer and
    // not a transport failure. "no-store" holds no max-age, so the 60 of the header before it
    // remains.
    server_.reply("POST", "/login",
                  {403, {{"Cache-Control", "max-age=60"}, {"Cache-Control", "no-store"}}, "{}", "application/json"});
    // The space, "&" and "=" inside the values would split or alter the fields if they were posted
    // without form encoding.
    auto transport = send(1, server_.url("/login"), platform::FormFields{{"username", "a b&c"}, {"password", "p=1"}});
    ASSERT_TRUE(pumpUntil([&] { return reports_.ended(); }));
    EXPECT_EQ(reports_.events, (std::vector<std::string>{"status", "complete"}));
    EXPECT_EQ(reports_.status, 403);
    EXPECT_EQ(reports_.maxAge, 60);
    EXPECT_EQ(transport->maxAge(), 60);
    auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].formFields(),
              (std::vector<std::pair<std::string, std::string>>{{"username", "a b&c"}, {"password", "p=1"}}));
}

TEST_F(JSONWebServiceTest, NoResponseReportsStatusZeroThenTheIOError)
{
    // Nothing listens on a closed port, so there is no HTTP status to report and the status event
    // carries 0.
    auto transport =
        send(4, "https://127.0.0.1:" + std::to_string(kwibo::testing::SilentListener::closedPort()) + "/x");
    ASSERT_TRUE(pumpUntil([&] { return reports_.ended(); }));
    EXPECT_EQ(reports_.events, (std::vector<std::string>{"status", "ioError"}));
    EXPECT_EQ(reports_.status, 0);
    EXPECT_TRUE(transport->isFinished());
}

TEST_F(JSONWebServiceTest, UntrustedCertificateReportsTheSecurityError)
{
    // This restarts the runtime, so it has to come before send(). The handshake fails before any
    // request is served, which is why no reply is prepared.
    useClient(certs_->otherCaFile());
    auto transport = send(3, server_.url("/ordavel/version"));
    ASSERT_TRUE(pumpUntil([&] { return reports_.ended(); }));
    EXPECT_EQ(reports_.events, (std::vector<std::string>{"status", "securityError"}));
}

TEST_F(JSONWebServiceTest, ARedirectToAnotherOriginIsRefusedAndTheFormGoesNowhereElse)
{
    kwibo::testing::LoopbackServer other(certs_->serverCertFile(), certs_->serverKeyFile());
    other.reply("*", "/taken", {200, {}, "{\"statusCode\":0}", "application/json"});
    for (const int status : {302, 307}) {
        reports_ = {};
        server_.reply("POST", "/ordavel/children/7/reward",
                      {status, {{"Location", other.url("/taken")}}, "", "text/plain"});
        auto transport = send(7, server_.url("/ordavel/children/7/reward"),
                              platform::FormFields{{"themeId", "1"}, {"reward", "ice cream"}});
        ASSERT_TRUE(pumpUntil([&] { return reports_.ended(); })) << status;
        // The refused status and then the failure, each passed on as it came.
        EXPECT_EQ(reports_.events, (std::vector<std::string>{"status", "securityError"})) << status;
        EXPECT_EQ(reports_.status, status);
    }
    EXPECT_EQ(other.requestCount(), 0u);
}

// Whichever signal a listener drops the transport from, the transport goes
// at once and nothing is reported after that event.
TEST_F(JSONWebServiceTest, ListenerMayDropTheTransportOnAnyOfItsEvents)
{
    enum class Drop { OnStatus, OnComplete, OnIOError, OnSecurityError };
    const struct {
        Drop drop;
        std::vector<std::string> events;
    } cases[] = {
        {Drop::OnStatus, {"status"}},
        {Drop::OnComplete, {"status", "complete"}},
        {Drop::OnIOError, {"status", "ioError"}},
        // Last: it needs a client that does not trust the server.
        {Drop::OnSecurityError, {"status", "securityError"}},
    };
    server_.reply("POST", "/x", {200, {}, "{}", "application/json"});
    for (const auto& c : cases) {
        reports_ = {};
        std::string url = server_.url("/x");
        if (c.drop == Drop::OnIOError) {
            url = "https://127.0.0.1:" + std::to_string(kwibo::testing::SilentListener::closedPort()) + "/x";
        } else if (c.drop == Drop::OnSecurityError) {
            useClient(certs_->otherCaFile());
        }
        auto transport = send(5, url);
        const auto drop = [&transport] { transport.reset(); };
        switch (c.drop) {
        case Drop::OnStatus:
            transport->jsonWebServiceHttpStatus.add([&](platform::HttpStatusEvent&, int) { drop(); });
            break;
        case Drop::OnComplete:
            transport->jsonWebServiceCompleteSignal.add([&](platform::HttpCompleteEvent&, int, int) { drop(); });
            break;
        case Drop::OnIOError:
            transport->jsonWebServiceIOErrorSignal.add([&](platform::HttpErrorEvent&, int) { drop(); });
            break;
        case Drop::OnSecurityError:
            transport->jsonWebServiceSecurityErrorSignal.add([&](platform::HttpErrorEvent&, int) { drop(); });
            break;
        }
        ASSERT_TRUE(pumpUntil([&] { return transport == nullptr; })) << c.events.back();
        drain();
        EXPECT_EQ(reports_.events, c.events);
    }
}

} // namespace
