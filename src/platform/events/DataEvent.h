/*
 * Carries a value of any copyable type along with an event. The value is moved in, and listeners
 * reach it through data().
 */
#pragma once

#include "platform/events/Event.h"

#include <memory>
#include <string>
#include <utility>

namespace kwibo::platform {

// An event with a typed payload ("triggered", "change", "scroll", ...).
template <typename T> class DataEvent : public Event {
public:
    DataEvent(std::string type, T data, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), data_(std::move(data))
    {}

    const T& data() const { return data_; }
    // Changes made here are seen by later listeners of the same dispatch, as they get the same
    // object.
    T& data() { return data_; }

    // Uses new because the copy constructor is protected and std::make_unique could not call it.
    std::unique_ptr<Event> clone() const override { return std::unique_ptr<Event>(new DataEvent(*this)); }
    std::string toString() const override { return formatToString("DataEvent"); }

protected:
    DataEvent(const DataEvent& other) : Event(other), data_(other.data_) {}

private:
    T data_;
};

} // namespace kwibo::platform
