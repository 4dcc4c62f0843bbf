#pragma once

#include "platform/events/Event.h"

#include <memory>
#include <string>
#include <vector>

namespace kwibo::platform {

// The app was started or reopened with launch arguments (the first one is a
// link when another app or a notification opened it).
class InvokeEvent : public Event {
public:
    static constexpr const char* INVOKE = "invoke";

    explicit InvokeEvent(std::vector<std::string> arguments);

    const std::vector<std::string>& arguments() const { return arguments_; }

    std::unique_ptr<Event> clone() const override;
    std::string toString() const override;

protected:
    InvokeEvent(const InvokeEvent& other);

private:
    std::vector<std::string> arguments_;
};

} // namespace kwibo::platform
