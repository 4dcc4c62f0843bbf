#pragma once

#include "platform/signals/Connection.h"
#include "platform/signals/Trackable.h"
#include "platform/time/Ticks.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace kwibo::platform {

// The queue of delayed calls behind both clocks (FrameClock::delayCall and
// TweenEngine::delayedCall). Times are the owning clock's ticks.
//
// - runDue(now) runs the calls due at or before now, in due-time order and,
//   for equal times, in the order they were added.
// - A call added while runDue is running waits for the next runDue, even
//   when it is already due then.
// - A call with an owner is never run once the owner is gone; it is dropped.
// - The Connection cancels the call (disconnect) and tells whether it is
//   still pending (connected: false once it has run or been cancelled).
// - A call may destroy the queue itself; the run then stops.
class DelayedCalls {
public:
    DelayedCalls() = default;
    DelayedCalls(const DelayedCalls&) = delete;
    DelayedCalls& operator=(const DelayedCalls&) = delete;
    ~DelayedCalls();

    Connection add(Ticks due, std::function<void()> fn, const Trackable* owner = nullptr);

    void runDue(Ticks now);

    // The due time of the earliest pending call.
    std::optional<Ticks> nextDue() const;
    std::size_t size() const;

    // Cancels every pending call whose owner is this object.
    void cancelOwnedBy(const Trackable& owner);
    void clear();

private:
    struct Key {
        Ticks due;
        std::uint64_t seq;
        friend bool operator<(const Key& a, const Key& b)
        {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        }
    };
    struct Entry {
        std::function<void()> fn;
        std::weak_ptr<void> owner;
        const Trackable* ownerAddress = nullptr;
        std::shared_ptr<ConnectionState> state;
        bool live() const;
    };

    void prune();

    std::map<Key, Entry> calls_;
    std::uint64_t nextSeq_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace kwibo::platform
