#pragma once

#include "platform/events/Event.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>

namespace kwibo::platform {

// A reply that arrived whole, whatever its status (a 403 or 500 body is
// delivered too: judging the status is the caller's business), or the text
// of a local file. The body is kept once and offered as text and as bytes.
class HttpCompleteEvent : public Event {
public:
    static constexpr const char* COMPLETE = "complete";

    HttpCompleteEvent(int status, std::string body) : Event(COMPLETE), status_(status), body_(std::move(body)) {}

    // 0 for a local file.
    int status() const { return status_; }
    // The bytes as received; UTF-8 is expected, not checked.
    const std::string& text() const { return body_; }
    std::span<const std::uint8_t> bytes() const
    {
        return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
    }

    std::unique_ptr<Event> clone() const override { return std::unique_ptr<Event>(new HttpCompleteEvent(*this)); }
    // Never the body: it can carry credentials.
    std::string toString() const override { return formatToString("HttpCompleteEvent"); }

protected:
    HttpCompleteEvent(const HttpCompleteEvent& other) = default;

private:
    int status_;
    std::string body_;
};

} // namespace kwibo::platform
