// A server's whole reply (status line, headers, body) sent as raw bytes to a
// GET of the HTTP client, over a real loopback connection: the client's own
// header handling and curl's reading of the reply, seen through the events
// the client promises.
#include "FuzzCheck.h"

#include "loopback/RawReplyServer.h"

#include "platform/debug/DebugConsole.h"
#include "platform/http/HttpClient.h"
#include "platform/http/HttpCompleteEvent.h"
#include "platform/http/HttpErrorEvent.h"
#include "platform/http/HttpResponseStatusEvent.h"
#include "platform/http/HttpStatusEvent.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace kwibo::platform;
namespace fuzz = kwibo::fuzz;

namespace {

kwibo::loopback::RawReplyServer& server()
{
    static kwibo::loopback::RawReplyServer instance;
    return instance;
}

HttpClient& client()
{
    static HttpClient instance([] {
        HttpClientConfig config;
        config.connectTimeout = std::chrono::milliseconds(2000);
        config.lowSpeedTime = std::chrono::seconds(2);
        config.totalTimeout = std::chrono::milliseconds(5000);
        config.maxReplyBytes = 64 * 1024;
        // A Location header must never send the client anywhere else.
        config.maxRedirects = 0;
        return config;
    }());
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    DebugConsole::setQuiet(true);
    (void)server();
    (void)client();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    server().setReply(std::string(reinterpret_cast<const char*>(data), size));
    auto seen = std::make_shared<std::vector<std::string>>();
    auto request = client().get(server().url("/reply"));
    for (const char* type : {HttpStatusEvent::HTTP_STATUS, HttpResponseStatusEvent::HTTP_RESPONSE_STATUS,
                             HttpCompleteEvent::COMPLETE, HttpErrorEvent::IO_ERROR, HttpErrorEvent::SECURITY_ERROR}) {
        request->addEventListener(type, [seen](Event& e) { seen->push_back(e.type()); });
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request->isFinished()) {
        fuzz::require(std::chrono::steady_clock::now() < deadline, "a reply that never ends");
        client().waitForActivity(std::chrono::milliseconds(20));
        client().poll();
    }

    // The order the request promises: the status, the response when one
    // arrived, then exactly one end.
    const auto& events = *seen;
    fuzz::require(!events.empty() && events.front() == HttpStatusEvent::HTTP_STATUS, "the status did not come first");
    const bool withResponse = events.size() == 3 && events[1] == HttpResponseStatusEvent::HTTP_RESPONSE_STATUS;
    fuzz::require(events.size() == 2 || withResponse, "not one end after the status and the response");
    const std::string& end = events.back();
    fuzz::require(end == HttpCompleteEvent::COMPLETE || end == HttpErrorEvent::IO_ERROR ||
                      end == HttpErrorEvent::SECURITY_ERROR,
                  "the last event is no end");
    fuzz::require(end != HttpCompleteEvent::COMPLETE || withResponse, "a reply completed without a response");
    return 0;
}
