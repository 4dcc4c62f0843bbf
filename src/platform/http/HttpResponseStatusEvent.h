#pragma once

#include "platform/events/Event.h"
#include "platform/http/HttpHeaders.h"

#include <memory>
#include <string>
#include <utility>

namespace kwibo::platform {

// The final response's status and headers (after redirects and 100
// Continue), dispatched only when a response arrived, always before the
// request's complete or error event.
class HttpResponseStatusEvent : public Event {
public:
    static constexpr const char* HTTP_RESPONSE_STATUS = "httpResponseStatus";

    HttpResponseStatusEvent(int status, HttpHeaders headers, std::string responseUrl)
        : Event(HTTP_RESPONSE_STATUS), status_(status), headers_(std::move(headers)),
          responseUrl_(std::move(responseUrl))
    {}

    int status() const { return status_; }
    const HttpHeaders& headers() const { return headers_; }
    // Where the reply came from once redirects were followed.
    const std::string& responseUrl() const { return responseUrl_; }

    std::unique_ptr<Event> clone() const override { return std::unique_ptr<Event>(new HttpResponseStatusEvent(*this)); }
    std::string toString() const override { return formatToString("HttpResponseStatusEvent"); }

protected:
    HttpResponseStatusEvent(const HttpResponseStatusEvent& other) = default;

private:
    int status_;
    HttpHeaders headers_;
    std::string responseUrl_;
};

} // namespace kwibo::platform
