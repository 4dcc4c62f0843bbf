#pragma once

#include "platform/events/Event.h"

#include <memory>
#include <string>

namespace kwibo::platform {

// The reply's HTTP status, first event of every network request; 0 when no
// response arrived (refused connection, TLS failure, timeout before a reply).
class HttpStatusEvent : public Event {
public:
    static constexpr const char* HTTP_STATUS = "httpStatus";

    explicit HttpStatusEvent(int status) : Event(HTTP_STATUS), status_(status) {}

    int status() const { return status_; }

    std::unique_ptr<Event> clone() const override { return std::unique_ptr<Event>(new HttpStatusEvent(*this)); }
    std::string toString() const override { return formatToString("HttpStatusEvent"); }

protected:
    HttpStatusEvent(const HttpStatusEvent& other) = default;

private:
    int status_;
};

} // namespace kwibo::platform
