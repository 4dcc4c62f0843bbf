/*
 * Sends requests from the HTTP client to a loopback server and checks both ends: what the server
 * received and what the client reported. The usual path is to prepare a reply, start a request,
 * attach a log with record() and pump the client until the log has ended. Events arrive through
 * the pump, so the log must be attached before pumping starts. A reply that arrives whole ends as
 * complete whatever its status.
 */
#include "HttpTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace kwibo::testing {
namespace {

using platform::FormFields;
using platform::HttpHeaders;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;

using HttpExchangeTest = HttpsFixture;

TEST_F(HttpExchangeTest, PostSendsFieldsFormEncodedAndTheyDecodeBackUnchanged)
{
    server_.reply("POST", "/login", {});
    // The values hold what form encoding must escape. A space becomes +, so a literal + has to
    // become %2B, and the percent sign in %20 becomes %25, giving %2520, or it would decode to a
    // space. Bytes outside ASCII are escaped one by one: C3 B6 becomes %C3%B6.
    const FormFields fields{
        {"username", "j\xC3\xB6rg & co"}, {"password", "a+b=c&d %20"}, {"message", "\xF0\x9F\x98\x80"}};
    auto request = client_.post(server_.url("/login"), fields);
    auto log = record(*request);
    ASSERT_TRUE(pumpUntil(client_, [&] { return log->ended(); }));

    // An assertion that stops the test, because front() on an empty list is undefined.
    ASSERT_EQ(server_.requestCount(), 1u);
    const auto received = server_.requests().front();
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(received.body, "username=j%C3%B6rg+%26+co&password=a%2Bb%3Dc%26d+%2520&message=%F0%9F%98%80");
    EXPECT_EQ(received.formFields(), fields);
}

TEST_F(HttpExchangeTest, PostWithoutFieldsSendsNoBody)
{
    server_.reply("POST", "/logoff", {});
    auto request = client_.post(server_.url("/logoff"));
    auto log = record(*request);
    ASSERT_TRUE(pumpUntil(client_, [&] { return log->ended(); }));

    ASSERT_EQ(server_.requestCount(), 1u);
    const auto received = server_.requests().front();
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.body, "");
    // Two forms are accepted for an empty body: no length header, which reads as empty here, or a
    // length of 0. Chunked encoding would announce a body, so it is ruled out below.
    const auto length = received.header("Content-Length");
    EXPECT_TRUE(length.empty() || length == "0") << length;
    EXPECT_FALSE(received.hasHeader("Transfer-Encoding"));
}

TEST_F(HttpExchangeTest, StatusAndHeadersComeBeforeTheBodyWithCaseDuplicatesAndOrderKept)
{
    ServerReply reply;
    reply.body = "{\"statusCode\":0}";
    // Cache-Control comes three times, once in lower case, and Set-Cookie twice, with other
    // headers in between. Folding the names, joining duplicates or sorting would break the lists
    // checked below.
    reply.headers = {{"Cache-Control", "max-age=60"}, {"Set-Cookie", "a=1"},       {"cache-control", "no-store"},
                     {"Set-Cookie", "b=2"},           {"X-Mixed-Case", "Value 1"}, {"Cache-Control", "private"}};
    server_.reply("POST", "/ordavel/children/list", reply);
    auto request = client_.post(server_.url("/ordavel/children/list"));
    auto log = record(*request);
    ASSERT_TRUE(pumpUntil(client_, [&] { return log->ended(); }));

    EXPECT_EQ(log->events, completeEvents());
    EXPECT_EQ(log->status, 200);
    EXPECT_EQ(log->responseStatus, 200);
    EXPECT_EQ(log->body, "{\"statusCode\":0}");

    // Picks headers by exact spelling and keeps their order, so other headers in the reply do not
    // disturb the comparison.
    auto named = [&](std::initializer_list<std::string> names) {
        HttpHeaders picked;
        std::copy_if(log->headers.begin(), log->headers.end(), std::back_inserter(picked), [&](const auto& header) {
            return std::find(names.begin(), names.end(), header.first) != names.end();
        });
        return picked;
    };
    EXPECT_THAT(named({"Cache-Control", "cache-control"}),
                ElementsAre(Pair("Cache-Control", "max-age=60"), Pair("cache-control", "no-store"),
                            Pair("Cache-Control", "private")));
    EXPECT_THAT(named({"Set-Cookie"}), ElementsAre(Pair("Set-Cookie", "a=1"), Pair("Set-Cookie", "b=2")));
    EXPECT_THAT(named({"X-Mixed-Case"}), ElementsAre(Pair("X-Mixed-Case", "Value 1")));
}

TEST_F(HttpExchangeTest, OnlyTheFinalResponseIsReportedAfterARedirect)
{
    // The braces give status, headers, body, content type and delay. The first hop has a header
    // and body of its own, so either would show if it leaked into the result.
    server_.reply("GET", "/old", {302, {{"Location", "/new"}, {"X-Hop", "first"}}, "moved", "text/plain", {}});
    server_.reply("GET", "/new", {200, {{"X-Final", "yes"}}, "here", "text/plain", {}});
    auto request = client_.get(server_.url("/old"));
    auto log = record(*request);
    ASSERT_TRUE(pumpUntil(client_, [&] { return log->ended(); }));

    EXPECT_EQ(log->events, completeEvents());
    EXPECT_EQ(log->status, 200);
    EXPECT_EQ(log->body, "here");
    EXPECT_EQ(log->responseUrl, server_.url("/new"));
    EXPECT_THAT(log->headers, ::testing::Contains(Pair("X-Final", "yes")));
    EXPECT_THAT(log->headers, ::testing::Not(::testing::Contains(Pair("X-Hop", "first"))));
}

// The message is 1536 * 1024 = 1572864 bytes, well over the 1048576 of 1 MiB, so the request takes
// the 100 Continue path.
TEST_F(HttpExchangeTest, OnlyTheFinalResponseIsReportedAfter100Continue)
{
    // Over 1 MiB the client asks for 100 Continue first; the server grants
    // it, reads the body and refuses the form as too large.
    auto request = client_.post(server_.url("/reward"), {{"message", std::string(std::size_t{1536} * 1024, 'x')}});
    auto log = record(*request);
    ASSERT_TRUE(pumpUntil(client_, [&] { return log->ended(); }));

    // Proves that the interim reply was sent; otherwise its absence from the events below would
    // show nothing.
    EXPECT_EQ(server_.continuesSent(), 1u);
    EXPECT_EQ(log->events, completeEvents());
    EXPECT_EQ(log->status, 413);
    EXPECT_EQ(log->responseStatus, 413);
    EXPECT_THAT(log->headers, ::testing::Contains(Pair("Content-Length", "0")));
}

TEST_F(HttpExchangeTest, CookiesSetByAReplyGoBackWithLaterRequestsAndNeverToDisk)
{
    TempDirectory workDir;
    struct WorkingDirectory {
        // Initialised before the constructor body changes the directory, so it holds the old one
        // for the destructor to restore.
        std::filesystem::path previous = std::filesystem::current_path();
        explicit WorkingDirectory(const std::filesystem::path& dir) { std::filesystem::current_path(dir); }
        ~WorkingDirectory() { std::filesystem::current_path(previous); }
    };
    {
        // Declared before the client and so destroyed after it: a file the client wrote to a
        // relative path while closing down would still land in workDir, where the last check would
        // find it.
        WorkingDirectory inWorkDir(workDir.path());
        // The fixture's client_ would outlive this block, and its clean-up would come after the
        // check on the directory. This one is gone by then.
        platform::HttpClient client(fastConfig());
        server_.reply("POST", "/login",
                      {200,
                       {{"Set-Cookie", "kwibo_live=abc123; Path=/; HttpOnly"}, {"Set-Cookie", "other=1; Path=/"}},
                       "{}",
                       "application/json",
                       {}});
        server_.reply("POST", "/ordavel/children/list", {});

        auto login = client.post(server_.url("/login"), {{"username", "u"}, {"password", "p"}});
        auto loginLog = record(*login);
        ASSERT_TRUE(pumpUntil(client, [&] { return loginLog->ended(); }));
        auto list = client.post(server_.url("/ordavel/children/list"));
        auto listLog = record(*list);
        ASSERT_TRUE(pumpUntil(client, [&] { return listLog->ended(); }));
    }

    const auto received = server_.requests();
    ASSERT_EQ(received.size(), 2u);
    // The first request has no cookie to send yet. The second goes to another path, which Path=/
    // covers, and must carry both cookies, in whichever order.
    EXPECT_FALSE(received[0].hasHeader("Cookie"));
    EXPECT_THAT(received[1].header("Cookie"), HasSubstr("kwibo_live=abc123"));
    EXPECT_THAT(received[1].header("Cookie"), HasSubstr("other=1"));
    EXPECT_TRUE(std::filesystem::is_empty(workDir.path()));
}

TEST_F(HttpExchangeTest, ACookieFromOneClientStaysWithThatClient)
{
    server_.reply("POST", "/login", {200, {{"Set-Cookie", "kwibo_live=abc123; Path=/"}}, "{}", "text/plain", {}});
    server_.reply("POST", "/next", {});
    auto login = client_.post(server_.url("/login"));
    auto loginLog = record(*login);
    ASSERT_TRUE(pumpUntil(client_, [&] { return loginLog->ended(); }));

    // The server is the same and the cookie's path covers /next, so the cookie can be missing only
    // because the client is another one.
    platform::HttpClient other(fastConfig());
    auto next = other.post(server_.url("/next"));
    auto nextLog = record(*next);
    ASSERT_TRUE(pumpUntil(other, [&] { return nextLog->ended(); }));
    EXPECT_FALSE(server_.requests().back().hasHeader("Cookie"));
}

TEST_F(HttpExchangeTest, SeveralRequestsInFlightCompleteIndependently)
{
    using std::chrono::milliseconds;
    server_.reply("POST", "/slow", {200, {}, "slow", "text/plain", milliseconds(500)});
    server_.reply("POST", "/medium", {200, {}, "medium", "text/plain", milliseconds(250)});
    server_.reply("POST", "/fast", {200, {}, "fast", "text/plain", milliseconds(0)});

    std::vector<std::string> finished;
    std::vector<std::shared_ptr<platform::HttpRequest>> requests;
    for (const char* name : {"slow", "medium", "fast"}) {
        auto request = client_.post(server_.url(std::string("/") + name));
        // Runs inside the pump, so finished records the order of completion. The cast relies on
        // COMPLETE being dispatched with an HttpCompleteEvent.
        request->addEventListener(platform::HttpCompleteEvent::COMPLETE, [&finished](platform::Event& e) {
            finished.push_back(static_cast<platform::HttpCompleteEvent&>(e).text());
        });
        requests.push_back(request);
    }
    // Checked before the first pump: a request counts as pending as soon as it is started.
    EXPECT_EQ(client_.pendingCount(), 3u);
    ASSERT_TRUE(pumpUntil(client_, [&] { return finished.size() == 3; }));
    // Started slowest first, so one-at-a-time handling would finish it first.
    EXPECT_THAT(finished, ElementsAre("fast", "medium", "slow"));
    EXPECT_FALSE(client_.hasPending());
}

struct RefusedCase {
    int status;
    std::string body;
};

class HttpRefusedStatusTest : public HttpsFixture, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(HttpRefusedStatusTest, AWholeReplyIsDeliveredWhateverItsStatus)
{
    server_.reply("POST", "/call", {GetParam().status, {}, GetParam().body, "application/json", {}});
    auto request = client_.post(server_.url("/call"));
    auto log = record(*request);
    ASSERT_TRUE(pumpUntil(client_, [&] { return log->ended(); }));

    // An HTTP error status is not a transport error: the events are those of a success, and
    // judging the status is left to the caller.
    EXPECT_EQ(log->events, completeEvents());
    EXPECT_EQ(log->status, GetParam().status);
    EXPECT_EQ(log->responseStatus, GetParam().status);
    EXPECT_EQ(log->body, GetParam().body);
}

// Two cases have an empty body, so completion must not depend on body bytes arriving.
INSTANTIATE_TEST_SUITE_P(Statuses, HttpRefusedStatusTest,
                         ::testing::Values(RefusedCase{403, "{\"statusCode\":2,\"statusMessage\":\"log in\"}"},
                                           RefusedCase{500, "Internal Server Error"}, RefusedCase{404, ""},
                                           RefusedCase{204, ""}));

TEST(HttpPlainTest, GetDeliversBinaryBytesOverPlainHttp)
{
    LoopbackServer server;
    // The length is given because the bytes contain zeros; built from the literal alone, the
    // string would end at the first zero, after 8 bytes.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\x00", 18);
    server.reply("GET", "/avatar/7/80", {200, {}, png, "image/png", {}});
    platform::HttpClient client;
    auto request = client.get(server.url("/avatar/7/80"));
    auto log = record(*request);
    ASSERT_TRUE(pumpUntil(client, [&] { return log->ended(); }));

    EXPECT_EQ(log->events, completeEvents());
    // Compared byte by byte, so a reply cut at a zero or altered as text would show.
    EXPECT_EQ(log->bytes, std::vector<std::uint8_t>(png.begin(), png.end()));
    EXPECT_EQ(server.requests().front().method, "GET");
}

} // namespace
} // namespace kwibo::testing
