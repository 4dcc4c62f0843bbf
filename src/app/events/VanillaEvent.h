#pragma once

#include "app/model/general/ScreenVO.h"
#include "app/model/service/WebServiceResultVO.h"
#include "platform/events/Event.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace kwibo {

// The one event class of the bus: a type of EventConstants and one payload.
class VanillaEvent : public platform::Event {
public:
    // A ScreenVO on "CHANGE_SCREEN", a WebServiceResultVO on every _FAILED
    // type, a Boolean or nothing on "TOGGLE_SIDE_MENU", nothing elsewhere.
    using Data = std::variant<std::monostate, bool, std::shared_ptr<ScreenVO>, std::shared_ptr<WebServiceResultVO>>;

    explicit VanillaEvent(std::string type, Data data = {}, bool bubbles = false, bool cancelable = false);

    const Data& data() const { return _data; }

    bool hasData() const { return !std::holds_alternative<std::monostate>(_data); }
    // The payload as one kind, or empty when it holds another.
    std::shared_ptr<ScreenVO> screenVO() const;
    std::shared_ptr<WebServiceResultVO> result() const;
    std::optional<bool> flag() const;

    // Same type, data, bubbles and cancelable: a re-dispatched event keeps
    // its payload.
    std::unique_ptr<platform::Event> clone() const override;
    // One debug line; an account in the payload shows no password.
    std::string toString() const override;

protected:
    VanillaEvent(const VanillaEvent& other) : platform::Event(other), _data(other._data) {}

private:
    Data _data;
};

} // namespace kwibo
