#pragma once

#include "platform/signals/Trackable.h"
#include "platform/time/DelayedCallHandle.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kwibo::platform {

// A queue of calls due at a time of its own clock; the part that the frame
// clock and the tween engine share.
//
// - Due calls run in due-time order, equal times in the order scheduled.
// - A call scheduled while advanceTime runs (from a call or a listener)
//   never runs in that same advance, even with a delay of 0: it runs in the
//   next advance that reaches its time. So a call that reschedules itself
//   cannot spin a frame forever.
// - A call with an owner never runs once the owner is gone.
// - Times within kTimeEpsilon of due count as due, so ten steps of 0.1 s
//   reach a call due after 1 s.
class DelayedCalls : public Trackable {
public:
    static constexpr double kTimeEpsilon = 1e-9;

    DelayedCalls() = default;
    DelayedCalls(const DelayedCalls&) = delete;
    DelayedCalls& operator=(const DelayedCalls&) = delete;
    ~DelayedCalls() override;

    // `seconds` < 0 or NaN: a debug line, then due at once (next advance).
    // +infinity or an empty function: a debug line and an empty handle.
    DelayedCallHandle schedule(double seconds, std::function<void()> fn, const Trackable* owner = nullptr);

    // Cancels every pending call owned by `owner`.
    void cancelOwnedBy(const Trackable& owner);
    void cancelAll();

    // Runs the calls that are due once time has moved on by `seconds`.
    void advanceTime(double seconds);
    // The same in two halves, for a clock that runs other work in between
    // (the frame clock's listeners): what is scheduled after moveTime runs
    // in a later advance. moveTime refuses a negative or non-finite step.
    bool moveTime(double seconds);
    void runDue();

    double elapsed() const { return now_; }
    std::optional<double> secondsUntilNextCall() const;
    std::size_t numPending() const;

private:
    struct Key {
        double due;
        std::uint64_t seq;
        friend bool operator<(const Key& a, const Key& b) { return a.due < b.due || (a.due == b.due && a.seq < b.seq); }
    };
    struct Entry {
        std::shared_ptr<detail::DelayedCallState> state;
        std::weak_ptr<void> owner;
        bool tracked = false;
        bool live() const { return state->pending && !(tracked && owner.expired()); }
    };

    void pruneFront() const;
    void cancelWhere(const std::function<bool(const Entry&)>& match);

    mutable std::map<Key, Entry> calls_;
    // Calls taken out by a running runDue: a cancel must reach them too.
    std::vector<std::vector<Entry>*> inFlight_;
    double now_ = 0.0;
    std::uint64_t nextSeq_ = 0;
    std::uint64_t seqLimit_ = 0; // calls scheduled from here on wait for the next advance
};

} // namespace kwibo::platform
