#pragma once

#include "platform/events/Event.h"

#include <memory>
#include <string>
#include <utility>

namespace kwibo::platform {

// The end of a request that did not deliver a whole reply. IO_ERROR: the
// network or the file failed (refused, dropped, timed out, too large,
// missing file). SECURITY_ERROR: TLS or certificate checks failed, or the
// request was refused as unsafe (a form POST over plain HTTP).
class HttpErrorEvent : public Event {
public:
    static constexpr const char* IO_ERROR = "ioError";
    static constexpr const char* SECURITY_ERROR = "securityError";

    HttpErrorEvent(std::string type, std::string message) : Event(std::move(type)), message_(std::move(message)) {}

    // For debug lines; names no body, cookie or form field.
    const std::string& message() const { return message_; }

    std::unique_ptr<Event> clone() const override { return std::unique_ptr<Event>(new HttpErrorEvent(*this)); }
    std::string toString() const override { return formatToString("HttpErrorEvent"); }

protected:
    HttpErrorEvent(const HttpErrorEvent& other) = default;

private:
    std::string message_;
};

} // namespace kwibo::platform
