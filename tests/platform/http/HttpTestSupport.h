/*
 * Gives the HTTP tests a log of what a request reported, ways to drive a client, and a fixture
 * with a matching HTTPS server and client. A test starts a request, hands it to record() before
 * the next poll, and pumps the client until ended() is true. The log then holds the event names in
 * order together with the data they carried.
 */
#pragma once

#include "loopback/LoopbackServer.h"
#include "loopback/TempDirectory.h"
#include "loopback/TestCertificates.h"
#include "platform/http/HttpClient.h"
#include "platform/http/HttpCompleteEvent.h"
#include "platform/http/HttpErrorEvent.h"
#include "platform/http/HttpResponseStatusEvent.h"
#include "platform/http/HttpStatusEvent.h"
#include "support/HttpPump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kwibo::testing {

using loopback::LoopbackServer;
using loopback::ServerReply;
using loopback::TempDirectory;
using loopback::TestCertificates;

// Everything one request reported, kept outside the request so it survives
// the request being dropped.
struct RequestLog {
    std::vector<std::string> events;
    // -1 means that no such event came, which differs from the 0 that httpStatus carries when
    // there was no reply.
    int status = -1;
    int responseStatus = -1;
    platform::HttpHeaders headers;
    std::string responseUrl;
    std::string body;
    std::vector<std::uint8_t> bytes;
    std::string message;

    // Looks at the last event only, so a status event alone does not end the wait.
    bool ended() const
    {
        return !events.empty() && (events.back() == platform::HttpCompleteEvent::COMPLETE ||
                                   events.back() == platform::HttpErrorEvent::IO_ERROR ||
                                   events.back() == platform::HttpErrorEvent::SECURITY_ERROR);
    }
};

// Call this before the client is polled again, or early events are lost. The listeners share
// ownership of the log and not of the request, so holding the log does not keep a transfer going.
inline std::shared_ptr<RequestLog> record(platform::HttpRequest& request)
{
    using namespace platform;
    auto log = std::make_shared<RequestLog>();
    request.addEventListener(HttpStatusEvent::HTTP_STATUS, [log](Event& e) {
        log->events.push_back(e.type());
        log->status = static_cast<HttpStatusEvent&>(e).status();
    });
    request.addEventListener(HttpResponseStatusEvent::HTTP_RESPONSE_STATUS, [log](Event& e) {
        auto& response = static_cast<HttpResponseStatusEvent&>(e);
        log->events.push_back(e.type());
        log->responseStatus = response.status();
        log->headers = response.headers();
        log->responseUrl = response.responseUrl();
    });
    request.addEventListener(HttpCompleteEvent::COMPLETE, [log](Event& e) {
        auto& complete = static_cast<HttpCompleteEvent&>(e);
        log->events.push_back(e.type());
        log->body = complete.text();
        log->bytes.assign(complete.bytes().begin(), complete.bytes().end());
    });
    for (const char* type : {HttpErrorEvent::IO_ERROR, HttpErrorEvent::SECURITY_ERROR}) {
        request.addEventListener(type, [log](Event& e) {
            log->events.push_back(e.type());
            log->message = static_cast<HttpErrorEvent&>(e).message();
        });
    }
    return log;
}

// Drives the client for a while, to show that nothing more happens.
inline void pumpFor(platform::HttpClient& client, std::chrono::milliseconds duration)
{
    // The condition never holds, so pumpUntil runs for the full duration and its result says
    // nothing.
    pumpUntil(
        client, [] { return false; }, duration);
}

inline const std::vector<std::string>& completeEvents()
{
    static const std::vector<std::string> events{"httpStatus", "httpResponseStatus", "complete"};
    return events;
}

// A real HTTPS server and a client that trusts its CA, with short limits so
// stalls end within a second or two.
class HttpsFixture : public ::testing::Test {
protected:
    // googletest calls this before it constructs the first fixture object, so certs_ is set when
    // the initialisers of server_ and client_ read it.
    static void SetUpTestSuite() { certs_ = std::make_unique<TestCertificates>(); }
    static void TearDownTestSuite() { certs_.reset(); }

    // Reads certs_, so it can be used only while the suite is set up. It is a starting point for
    // tests that need a client of their own; lowSpeedLimit, totalTimeout and maxReplyBytes keep
    // their defaults unless the test changes them.
    static platform::HttpClientConfig fastConfig()
    {
        platform::HttpClientConfig config;
        config.caBundle = certs_->caFile();
        config.connectTimeout = std::chrono::milliseconds(1000);
        config.lowSpeedTime = std::chrono::seconds(1);
        return config;
    }

    static inline std::unique_ptr<TestCertificates> certs_;
    // Declared before the client, so the client (and its connections) goes first.
    LoopbackServer server_{certs_->serverCertFile(), certs_->serverKeyFile()};
    platform::HttpClient client_{fastConfig()};
};

} // namespace kwibo::testing
