#include "HttpTestSupport.h"

#include "loopback/RawReplyServer.h"
#include "platform/http/CurlLibrary.h"
#include "support/SilentListener.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace kwibo::testing {
namespace {

using namespace std::chrono_literals;
using platform::HttpClient;
using platform::HttpClientConfig;
using ::testing::ElementsAre;

using HttpFailureTest = HttpsFixture;

TEST_F(HttpFailureTest, ARefusedConnectionIsAnIoErrorWithStatusZero)
{
    auto request = client_.post("https://127.0.0.1:" + std::to_string(SilentListener::closedPort()) + "/login");
    auto log = record(*request);
    ASSERT_TRUE(pumpUntil(client_, [&] { return log->ended(); }));
    // Even without a reply an httpStatus event comes first, with status 0, so callers that wait
    // for a status always get one before the error.
    EXPECT_THAT(log->events, ElementsAre("httpStatus", "ioError"));
    EXPECT_EQ(log->status, 0);
    EXPECT_FALSE(log->message.empty());
}

TEST_F(HttpFailureTest, AConnectionDroppedMidReplyIsAnIoErrorAndNoBody)
{
    server_.dropConnection("POST", "/list", std::string(200, 'x'));
    auto request = client_.post(server_.url("/list"));
    auto log = record(*request);
    ASSERT_TRUE(pumpUntil(client_, [&] { return log->ended(); }));
    // The status line and headers did arrive; the body was cut short.
    EXPECT_THAT(log->events, ElementsAre("httpStatus", "httpResponseStatus", "ioError"));
    EXPECT_EQ(log->status, 200);
    // The log's body is filled only by the complete event, so an empty one shows that the partial
    // data was not delivered as a result.
    EXPECT_TRUE(log->body.empty());
}

TEST(HttpRawReplyTest, AReplyClosedInsideItsHeadersIsAnIoErrorAndAWholeOneCompletes)
{
    struct Case {
        const char* label;
        std::string bytes;
        std::vector<std::string> events;
        std::string body;
    };
    const std::vector<std::string> cut{"httpStatus", "ioError"};
    // Headers count as received only once their blank line has arrived. In the third row a blank
    // line does arrive, but it closes the 100 Continue block; the 200 after it is cut, so no
    // response status may be reported. The last row has no Content-Length, so closing the
    // connection is the normal end of its body and not an error.
    const Case cases[] = {
        {"inside a header line", "HTTP/1.1 200 OK\r\nContent-Type: appli", cut, ""},
        {"before the blank line", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n", cut, ""},
        {"after a 100 Continue", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n", cut, ""},
        {"whole, sized", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}", completeEvents(), "{}"},
        {"whole, up to the close", "HTTP/1.1 403 Forbidden\r\n\r\n{\"statusCode\":2}", completeEvents(),
         "{\"statusCode\":2}"},
    };
    loopback::RawReplyServer server;
    HttpClientConfig config;
    config.connectTimeout = 1s;
    HttpClient client(config);
    // One client serves all the rows, so the whole replies at the end also show that it still
    // works after the failed ones.
    for (const auto& c : cases) {
        server.setReply(c.bytes);
        auto request = client.get(server.url("/children"));
        auto log = record(*request);
        ASSERT_TRUE(pumpUntil(client, [&] { return log->ended(); })) << c.label;
        EXPECT_EQ(log->events, c.events) << c.label;
        EXPECT_EQ(log->body, c.body) << c.label;
    }
}

TEST_F(HttpFailureTest, AServerThatNeverAnswersEndsAsAnIoErrorWithinTheLowSpeedLimit)
{
    // fastConfig waits 1 s for a byte; the server would hold the request
    // for 30 s. The pump's deadline is generous for slow builds and still
    // far short of that.
    server_.neverAnswer("POST", "/login");
    auto request = client_.post(server_.url("/login"), {{"username", "u"}});
    auto log = record(*request);
    ASSERT_TRUE(pumpUntil(
        client_, [&] { return log->ended(); }, 15s));
    EXPECT_THAT(log->events, ElementsAre("httpStatus", "ioError"));
    EXPECT_EQ(log->status, 0);
}

TEST_F(HttpFailureTest, AHandshakeThatNeverHappensEndsAsAnIoErrorWithinTheConnectTimeout)
{
    // Only the connect timeout can end this in time: the idle and low-speed
    // checks wait 30 s and the deadline a minute.
    SilentListener silent;
    HttpClientConfig config = fastConfig();
    // The connect timeout has to cover the TLS handshake as well as the TCP connection, because
    // here the port takes the connection and then stays silent.
    config.connectTimeout = 300ms;
    config.lowSpeedTime = 30s;
    HttpClient client(config);
    auto request = client.post("https://127.0.0.1:" + std::to_string(silent.port()) + "/login");
    auto log = record(*request);
    ASSERT_TRUE(pumpUntil(
        client, [&] { return log->ended(); }, 15s));
    EXPECT_THAT(log->events, ElementsAre("httpStatus", "ioError"));
    // The same two events would follow from other failures, so the message is what shows that this
    // limit ended the request.
    EXPECT_THAT(log->message, ::testing::HasSubstr("connection timeout"));
}

// Status and headers at once, then one byte of body every 300 ms: bytes keep
// moving, so only the low-speed floor or the whole-transfer deadline can
// end it. Unchecked, the 200 bytes would take a minute.
struct TrickleCase {
    const char* label;
    long lowSpeedLimit;
    std::chrono::seconds lowSpeedTime;
    std::chrono::milliseconds totalTimeout;
    const char* message;
};

class HttpTrickleTest : public HttpsFixture, public ::testing::WithParamInterface<TrickleCase> {};

TEST_P(HttpTrickleTest, ATricklingReplyIsCutOffAsAnIoError)
{
    server_.trickle("POST", "/ordavel/children/list", std::string(200, 'x'), 300ms);
    HttpClientConfig config = fastConfig();
    // The CA and the connect timeout stay as fastConfig sets them; the row decides the three
    // limits that apply once the reply is flowing.
    config.lowSpeedLimit = GetParam().lowSpeedLimit;
    config.lowSpeedTime = GetParam().lowSpeedTime;
    config.totalTimeout = GetParam().totalTimeout;
    HttpClient client(config);
    auto request = client.post(server_.url("/ordavel/children/list"));
    auto log = record(*request);
    // Generous for slow builds; a reply that is never cut runs far past it.
    ASSERT_TRUE(pumpUntil(
        client, [&] { return log->ended(); }, 20s));
    EXPECT_THAT(log->events, ElementsAre("httpStatus", "httpResponseStatus", "ioError"));
    EXPECT_EQ(log->status, 200);
    EXPECT_TRUE(log->body.empty());
    EXPECT_THAT(log->message, ::testing::HasSubstr(GetParam().message));
}

// One byte every 300 ms is about 3.3 bytes a second. In the floor row that is below 100 for longer
// than 1 s, far ahead of the 60 s deadline. In the deadline row it stays above 1, so the floor
// never fires and the 800 ms deadline does. The last argument turns the labels into test names, so
// they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Limits, HttpTrickleTest,
                         ::testing::Values(TrickleCase{"floor", 100, 1s, 60s, "too slow"},
                                           TrickleCase{"deadline", 1, 30s, 800ms, "timed out after"}),
                         [](const auto& param) { return std::string(param.param.label); });

TEST(HttpClientConfigTest, TheDefaultsEndEveryRequestWithinAMinuteAndCutATrickle)
{
    const HttpClientConfig defaults;
    EXPECT_EQ(defaults.totalTimeout, 60s);
    // The trickle above (about 3 bytes a second) falls under the floor.
    EXPECT_GE(defaults.lowSpeedLimit, 10);
    EXPECT_LE(defaults.lowSpeedTime, 30s);
}

struct SizeCase {
    std::size_t bodySize;
    const char* end;
};

class HttpReplySizeTest : public HttpsFixture, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(HttpReplySizeTest, RepliesAboveTheLimitEndAsIoErrors)
{
    // The limit counts the headers as well; leave them room.
    HttpClientConfig config = fastConfig();
    config.maxReplyBytes = 4096;
    HttpClient client(config);
    server_.reply("GET", "/big", {200, {}, std::string(GetParam().bodySize, 'a'), "", {}});
    auto request = client.get(server_.url("/big"));
    auto log = record(*request);
    ASSERT_TRUE(pumpUntil(client, [&] { return log->ended(); }));
    // The size limit fixes how the request ends, not which events come before that, so only the
    // last one is compared.
    EXPECT_EQ(log->events.back(), GetParam().end);
    if (log->events.back() == std::string("complete")) {
        EXPECT_EQ(log->body.size(), GetParam().bodySize);
    } else {
        EXPECT_THAT(log->message, ::testing::HasSubstr("larger than 4096"));
    }
}

// With a limit of 4096, a body of 3000 leaves 1096 bytes for the headers. A body of 4097 is too
// large by itself, whatever the headers take, and 1 << 20 is 1,048,576 bytes, far beyond the
// limit.
INSTANTIATE_TEST_SUITE_P(Sizes, HttpReplySizeTest,
                         ::testing::Values(SizeCase{3000, "complete"}, SizeCase{4097, "ioError"},
                                           SizeCase{1 << 20, "ioError"}));

// How the client was misconfigured or fooled, and what it must say.
enum class Trust { OtherCa, MissingCaFile, WrongHostCertificate, PlainHttpPost };

// Holds only the certificates, made once for the suite. HttpsFixture would not fit, since its
// server and client are set up to trust each other and each row here needs a pair that does not
// match in its own way.
class HttpSecurityTest : public ::testing::TestWithParam<Trust> {
protected:
    static void SetUpTestSuite() { certs_ = std::make_unique<TestCertificates>(); }
    static void TearDownTestSuite() { certs_.reset(); }
    static inline std::unique_ptr<TestCertificates> certs_;
};

TEST_P(HttpSecurityTest, UntrustedPeersAndUnsafeAsksAreSecurityErrors)
{
    const bool wrongHost = GetParam() == Trust::WrongHostCertificate;
    // Without certificate files the server speaks plain HTTP. That row has no handshake that could
    // fail, so the client has to refuse the POST because of its URL.
    std::unique_ptr<LoopbackServer> server =
        GetParam() == Trust::PlainHttpPost
            ? std::make_unique<LoopbackServer>()
            : std::make_unique<LoopbackServer>(wrongHost ? certs_->wrongHostCertFile() : certs_->serverCertFile(),
                                               wrongHost ? certs_->wrongHostKeyFile() : certs_->serverKeyFile());
    // The reply is there so that a client which wrongly went ahead would complete, and the event
    // list would show it.
    server->reply("POST", "/login", {200, {}, "{}", "text/plain", {}});

    HttpClientConfig config;
    config.connectTimeout = 2s;
    // Only the first two rows change the CA setting. The other two keep the right CA file, so
    // their refusal has to come from the host name or the scheme and not from an unknown issuer.
    config.caBundle = GetParam() == Trust::OtherCa         ? certs_->otherCaFile()
                      : GetParam() == Trust::MissingCaFile ? certs_->caFile() + ".missing"
                                                           : certs_->caFile();
    HttpClient client(config);
    auto request = client.post(server->url("/login"), {{"password", "secret"}});
    auto log = record(*request);
    ASSERT_TRUE(pumpUntil(client, [&] { return log->ended(); }));

    EXPECT_THAT(log->events, ElementsAre("httpStatus", "securityError"));
    EXPECT_EQ(log->status, 0);
    // The form, with its password, never reached a server.
    EXPECT_EQ(server->requestCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpSecurityTest,
                         ::testing::Values(Trust::OtherCa, Trust::MissingCaFile, Trust::WrongHostCertificate,
                                           Trust::PlainHttpPost));

TEST(HttpLibraryTest, WithoutLibcurlEveryRequestIsATransportFailure)
{
    struct MissingCurl {
        MissingCurl() { platform::CurlLibrary::setLibraryName("libkwibo-no-such-curl.so.4"); }
        ~MissingCurl() { platform::CurlLibrary::setLibraryName({}); }
    } missing;
    HttpClient client;
    // Nothing is loaded until a request goes out, and local files need no curl.
    TempDirectory dir;
    std::ofstream(dir.path() / "nl.csv") << "KEY;text\n";
    auto local = client.readLocalText(dir.path() / "nl.csv");
    auto localLog = record(*local);
    for (const bool post : {false, true}) {
        auto request = post ? client.post("https://127.0.0.1:9/login", {{"password", "secret"}})
                            : client.get("https://127.0.0.1:9/avatar/1/50");
        auto log = record(*request);
        ASSERT_TRUE(pumpUntil(client, [&] { return log->ended(); })) << post;
        EXPECT_THAT(log->events, ElementsAre("httpStatus", "ioError")) << post;
        EXPECT_EQ(log->status, 0);
        EXPECT_THAT(log->message, ::testing::HasSubstr("libcurl cannot be loaded")) << post;
    }
    EXPECT_THAT(localLog->events, ElementsAre("complete"));
    EXPECT_EQ(localLog->body, "KEY;text\n");
}

// A client made before libcurl is first loaded and kept until exit (a
// static one) is destroyed after the loader's own statics: it must still
// clean up through the library then. The sanitizer build reports the
// process's exit otherwise.
TEST(HttpLibraryTest, AClientThatLivesUntilExitCleansUpAfterEveryOtherStatic)
{
    static HttpClient client;
    auto request = client.get("https://127.0.0.1:9/avatar/1/50");
    auto log = record(*request);
    ASSERT_TRUE(pumpUntil(client, [&] { return log->ended(); }));
    EXPECT_THAT(log->events, ElementsAre("httpStatus", "ioError"));
}

TEST(HttpUrlTest, URLsOutsideHttpAndHttpsAreRefusedOnALaterPoll)
{
    HttpClient client;
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "", "not a url"}) {
        auto request = client.get(url);
        auto log = record(*request);
        // The refusal must not be reported from inside get(), because the caller has no request to
        // attach listeners to until it returns.
        EXPECT_TRUE(log->events.empty()) << url;
        ASSERT_TRUE(pumpUntil(
            client, [&] { return log->ended(); }, 2s))
            << url;
        EXPECT_THAT(log->events, ElementsAre("httpStatus", "ioError")) << url;
    }
}

} // namespace
} // namespace kwibo::testing
