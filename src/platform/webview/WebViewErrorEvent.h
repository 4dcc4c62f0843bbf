#pragma once

#include "platform/events/Event.h"

#include <memory>
#include <string>
#include <utility>

namespace kwibo::platform {

// A web view's load that failed ("error"): refused or dropped connection,
// a certificate that is not trusted, an address the view does not open, a
// port the web engine blocks, or a crashed page process.
class WebViewErrorEvent : public Event {
public:
    static constexpr const char* ERROR = "error";

    explicit WebViewErrorEvent(std::string message) : Event(ERROR), message_(std::move(message)) {}

    // For debug lines: WebKit's own text may name the host, never the
    // whole address (a query may carry a token).
    const std::string& message() const { return message_; }

    std::unique_ptr<Event> clone() const override { return std::unique_ptr<Event>(new WebViewErrorEvent(*this)); }
    std::string toString() const override { return formatToString("WebViewErrorEvent"); }

protected:
    WebViewErrorEvent(const WebViewErrorEvent& other) = default;

private:
    std::string message_;
};

} // namespace kwibo::platform
