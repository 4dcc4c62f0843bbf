#pragma once

#include "platform/events/EventPhase.h"

#include <memory>
#include <string>

namespace kwibo::platform {

class EventDispatcher;

// An event travelling through an EventDispatcher, and up its ancestors when
// it bubbles. Subclasses carrying more data override clone and toString.
class Event {
public:
    explicit Event(std::string type, bool bubbles = false, bool cancelable = false);
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    bool cancelable() const { return cancelable_; }
    EventPhase eventPhase() const { return phase_; }
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }

    // A fresh copy, as if never dispatched.
    virtual std::unique_ptr<Event> clone() const;
    virtual std::string toString() const;

    void stopPropagation() { propagationStopped_ = true; }
    void stopImmediatePropagation()
    {
        propagationStopped_ = true;
        immediatePropagationStopped_ = true;
    }
    bool isPropagationStopped() const { return propagationStopped_; }
    bool isImmediatePropagationStopped() const { return immediatePropagationStopped_; }

    // Only a cancelable event can have its default prevented.
    void preventDefault()
    {
        if (cancelable_) {
            defaultPrevented_ = true;
        }
    }
    bool isDefaultPrevented() const { return defaultPrevented_; }

protected:
    Event(const Event& other);
    Event& operator=(const Event&) = delete;
    // "[Event type="x" bubbles=false cancelable=false eventPhase=0]" with the
    // class name of the caller's choosing.
    std::string formatToString(const std::string& className) const;

private:
    friend class EventDispatcher;

    std::string type_;
    bool bubbles_;
    bool cancelable_;
    EventPhase phase_ = EventPhase::None;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    bool propagationStopped_ = false;
    bool immediatePropagationStopped_ = false;
    bool defaultPrevented_ = false;
};

} // namespace kwibo::platform
