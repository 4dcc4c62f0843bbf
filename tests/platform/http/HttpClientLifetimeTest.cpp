/*
 * Checks when requests may report and what stops them. Local reads and refused URLs, like network
 * transfers, deliver their result from a later poll, and a request that is cancelled, dropped or
 * left without its client reports nothing further. The caller's shared_ptr is what keeps a request
 * going, so several tests reset it, in some cases from inside a listener that is still running.
 * The logs are owned separately and can be read after the request or the client is gone.
 */
#include "HttpTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace kwibo::testing {
namespace {

using namespace std::chrono_literals;
using platform::Event;
using platform::HttpClient;
using platform::HttpCompleteEvent;
using platform::HttpRequest;
using platform::HttpStatusEvent;
using ::testing::ElementsAre;

void writeFile(const std::filesystem::path& path, const std::string& text)
{
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // the function returns. Binary mode keeps line endings as given on every platform.
    std::ofstream(path, std::ios::binary) << text;
}

class HttpLocalTextTest : public ::testing::Test {
protected:
    TempDirectory dir_;
    HttpClient client_;
};

TEST_F(HttpLocalTextTest, CompletesOnALaterPollWithTheTextAsItIs)
{
    // Mixes CR LF, a lone CR at the end and a character beyond ASCII, so any newline or character
    // conversion would show in the comparison.
    const std::string text = "key;text\r\nLOGIN;Inloggen \xE2\x82\xAC\r\nEMPTY;\r";
    writeFile(dir_ / "nl.csv", text);
    auto request = client_.readLocalText(dir_ / "nl.csv");
    EXPECT_EQ(client_.pendingCount(), 1u);
    // The result is already due, so a loop that sleeps for nextTimeout() polls at once. With
    // nothing pending the value is the maximum, as checked at the end.
    EXPECT_EQ(client_.nextTimeout(), 0ms);
    // Listeners added after the call still hear the result.
    auto log = record(*request);
    EXPECT_TRUE(log->events.empty());

    client_.poll();
    // A local read has no HTTP status, so complete is its only event.
    EXPECT_THAT(log->events, ElementsAre("complete"));
    EXPECT_EQ(log->body, text);
    EXPECT_FALSE(client_.hasPending());
    EXPECT_EQ(client_.nextTimeout(), std::chrono::milliseconds::max());
}

TEST_F(HttpLocalTextTest, UnreadableOrOversizeFilesAreIoErrors)
{
    std::filesystem::create_directory(dir_ / "folder");
    platform::HttpClientConfig config;
    // The limit is inclusive: the file of 100 bytes completes and the one of 101 fails.
    config.maxReplyBytes = 100;
    HttpClient small(config);
    writeFile(dir_ / "big.csv", std::string(101, 'x'));
    writeFile(dir_ / "fits.csv", std::string(100, 'x'));

    struct Case {
        std::filesystem::path path;
        const char* end;
    };
    for (const auto& c : {Case{dir_ / "missing.csv", "ioError"}, Case{dir_ / "folder", "ioError"},
                          Case{dir_ / "big.csv", "ioError"}, Case{dir_ / "fits.csv", "complete"}}) {
        auto request = small.readLocalText(c.path);
        auto log = record(*request);
        small.poll();
        EXPECT_THAT(log->events, ElementsAre(c.end)) << c.path;
    }
}

using HttpLifetimeTest = HttpsFixture;

TEST_F(HttpLifetimeTest, ADroppedOrCancelledRequestStopsItsTransferAndReportsNothing)
{
    server_.reply("POST", "/slow", {200, {}, "late", "text/plain", 150ms});
    std::size_t sent = 0;
    for (bool cancel : {false, true}) {
        auto request = client_.post(server_.url("/slow"));
        auto log = record(*request);
        ++sent;
        // Waits until the server has the request, so that a transfer under way is stopped and not
        // one that never left.
        ASSERT_TRUE(pumpUntil(client_, [&] { return server_.requestCount() == sent; }));
        if (cancel) {
            request->cancel();
            EXPECT_TRUE(request->isCancelled());
        } else {
            // This was the only owner: record() shares the log with the listeners but does not
            // hold the request.
            request.reset();
        }
        EXPECT_FALSE(client_.hasPending());
        // Outlasts the server's delay of 150 ms, so a reply that was still being followed would
        // have time to show up.
        pumpFor(client_, 250ms);
        EXPECT_TRUE(log->events.empty());
    }
}

TEST_F(HttpLifetimeTest, AListenerThatDropsItsRequestOnTheStatusStopsTheRest)
{
    server_.reply("POST", "/call", {});
    auto request = client_.post(server_.url("/call"));
    auto log = record(*request);
    // Captures the pointer by reference. A copy would make the request own itself through its
    // listener, and reset() would not destroy it.
    request->addEventListener(HttpStatusEvent::HTTP_STATUS, [&request](Event&) { request.reset(); });
    ASSERT_TRUE(pumpUntil(client_, [&] { return !request; }));
    pumpFor(client_, 100ms);
    EXPECT_THAT(log->events, ElementsAre("httpStatus"));
}

TEST_F(HttpLifetimeTest, AListenerMayStartARequestThatReportsOnALaterPoll)
{
    server_.reply("POST", "/second", {200, {}, "second", "text/plain", {}});
    TempDirectory dir;
    writeFile(dir / "first.txt", "first");

    // Kept outside the listener, because a request held only inside it would be dropped, and so
    // stopped, when the listener returns.
    std::shared_ptr<HttpRequest> second;
    std::shared_ptr<RequestLog> secondLog;
    auto first = client_.readLocalText(dir / "first.txt");
    first->addEventListener(HttpCompleteEvent::COMPLETE, [&](Event&) {
        second = client_.post(server_.url("/second"));
        secondLog = record(*second);
    });
    client_.poll();
    ASSERT_TRUE(second);
    EXPECT_TRUE(secondLog->events.empty());
    ASSERT_TRUE(pumpUntil(client_, [&] { return secondLog->ended(); }));
    EXPECT_EQ(secondLog->body, "second");
}

TEST_F(HttpLifetimeTest, AListenerMayCancelDropOrDestroyEverythingFinishedInTheSamePoll)
{
    TempDirectory dir;
    writeFile(dir / "a.txt", "a");
    enum class Action { CancelOther, DropOther, DestroyClient };
    for (Action action : {Action::CancelOther, Action::DropOther, Action::DestroyClient}) {
        auto client = std::make_unique<HttpClient>(fastConfig());
        // All three are due in the next poll.
        auto a = client->readLocalText(dir / "a.txt");
        auto b = client->readLocalText(dir / "a.txt");
        // Refused for its scheme, so it is due without any network traffic, just like the two file
        // reads.
        auto c = client->get("ftp://refused.invalid/");
        auto logB = record(*b);
        auto logC = record(*c);
        // The empty logs below depend on a being delivered before b and c, in the order they were
        // started.
        a->addEventListener(HttpCompleteEvent::COMPLETE, [&](Event&) {
            switch (action) {
            case Action::CancelOther:
                b->cancel();
                c->cancel();
                break;
            case Action::DropOther:
                b.reset();
                c.reset();
                break;
            case Action::DestroyClient:
                // Destroys the client while its own poll() is still running, so poll() must not
                // touch the client's state after a listener returns without knowing that it still
                // exists.
                client.reset();
                break;
            }
        });
        client->poll();
        EXPECT_TRUE(logB->events.empty());
        EXPECT_TRUE(logC->events.empty());
        if (client) {
            EXPECT_FALSE(client->hasPending());
        }
    }
}

TEST_F(HttpLifetimeTest, RequestsOutlivingTheirClientNeverReport)
{
    server_.reply("POST", "/slow", {200, {}, "late", "text/plain", 100ms});
    // Answered only after the first reply has gone out.
    server_.reply("POST", "/later", {200, {}, "later", "text/plain", 300ms});
    auto client = std::make_unique<HttpClient>(fastConfig());
    auto request = client->post(server_.url("/slow"));
    auto log = record(*request);
    // The server must owe a reply before the client goes; otherwise there would be no transfer to
    // orphan.
    ASSERT_TRUE(pumpUntil(*client, [&] { return server_.requestCount() == 1; }));
    client.reset();

    // Another client on the same thread, polled until well after the first
    // reply was sent, must not pick up the orphan's result.
    HttpClient next(fastConfig());
    auto probe = next.post(server_.url("/later"));
    auto probeLog = record(*probe);
    ASSERT_TRUE(pumpUntil(next, [&] { return probeLog->ended(); }));
    EXPECT_EQ(probeLog->body, "later");
    EXPECT_TRUE(log->events.empty());
    request->cancel(); // harmless without a client
    EXPECT_TRUE(log->events.empty());
}

} // namespace
} // namespace kwibo::testing
