#pragma once

#include "platform/events/EventDispatcher.h"
#include "platform/http/HttpVersion.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kwibo::platform {

class HttpClientCore;
struct HttpOutcome;

// One request of an HttpClient. Events, all from inside HttpClient::poll and
// never from the call that made the request, in this order:
//   network requests: HttpStatusEvent (0 when no response), then
//     HttpResponseStatusEvent when a response arrived, then exactly one of
//     HttpCompleteEvent, HttpErrorEvent IO_ERROR, HttpErrorEvent SECURITY_ERROR;
//   local reads: exactly one of complete or IO_ERROR.
// Whoever made the request keeps the shared_ptr until it ends: dropping it
// (or cancel) stops the transfer and every later event, even between two
// events of the same dispatch.
class HttpRequest : public EventDispatcher {
public:
    enum class Kind { Post, Get, LocalText };

    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest() override;

    Kind kind() const { return kind_; }
    // The URL asked for, or the local path.
    const std::string& url() const { return url_; }
    // The HTTP version the request may speak (Any for local reads).
    HttpVersion httpVersion() const { return version_; }

    // Stops the transfer; no event follows. Harmless when already ended.
    void cancel();
    bool isCancelled() const { return cancelled_; }
    // The final event has been (or is being) dispatched.
    bool isFinished() const { return finished_; }

private:
    friend class HttpClientCore;

    HttpRequest(Kind kind, std::string url, HttpVersion version, std::weak_ptr<HttpClientCore> core, std::uint64_t id);

    // False once a listener cancelled or dropped the request; `self` is the
    // dispatching caller's only reference.
    static bool wanted(const std::shared_ptr<HttpRequest>& self);
    static void deliver(const std::shared_ptr<HttpRequest>& self, HttpOutcome& outcome,
                        const std::shared_ptr<HttpClientCore>& core);

    Kind kind_;
    std::string url_;
    HttpVersion version_;
    std::weak_ptr<HttpClientCore> core_;
    std::uint64_t id_;
    bool cancelled_ = false;
    bool finished_ = false;
};

} // namespace kwibo::platform
