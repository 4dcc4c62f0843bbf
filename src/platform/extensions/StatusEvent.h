#pragma once

#include "platform/events/Event.h"

#include <memory>
#include <string>

namespace kwibo::platform {

// A report from an extension's native half: a code and a level, both texts
// whose meaning each extension defines.
class StatusEvent : public Event {
public:
    static constexpr const char* STATUS = "status";

    StatusEvent(std::string code, std::string level);

    const std::string& code() const { return code_; }
    const std::string& level() const { return level_; }

    std::unique_ptr<Event> clone() const override;
    std::string toString() const override;

protected:
    StatusEvent(const StatusEvent& other);

private:
    std::string code_;
    std::string level_;
};

} // namespace kwibo::platform
