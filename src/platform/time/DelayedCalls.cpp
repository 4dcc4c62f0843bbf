/*
 * Keeps calls in a map sorted by due time and then sequence number, and runs them as the queue's
 * own clock moves on. schedule adds an entry, moveTime moves the clock and fixes which sequence
 * numbers may run, and runDue takes the due entries out of the map before calling them.
 * Cancelling, running and pruning all update the state shared with the handles, so a handle sees
 * the outcome at once.
 */
#include "platform/time/DelayedCalls.h"

#include "platform/debug/DebugConsole.h"

#include <cmath>
#include <string>
#include <vector>

namespace kwibo::platform {

DelayedCalls::~DelayedCalls()
{
    cancelAll();
}

DelayedCallHandle DelayedCalls::schedule(double seconds, std::function<void()> fn, const Trackable* owner)
{
    if (!fn) {
        DebugConsole::line("DelayedCalls: refused a call without a function");
        return {};
    }
    if (std::isinf(seconds) && seconds > 0.0) {
        DebugConsole::line("DelayedCalls: refused a call with an infinite delay");
        return {};
    }
    if (std::isnan(seconds) || seconds < 0.0) {
        DebugConsole::line("DelayedCalls: delay " + std::to_string(seconds) + " taken as 0");
        seconds = 0.0;
    }
    Entry entry;
    entry.state = std::make_shared<detail::DelayedCallState>();
    entry.state->fn = std::move(fn);
    if (owner != nullptr) {
        entry.owner = owner->lifetimeToken();
        entry.tracked = true;
    }
    DelayedCallHandle handle(entry.state);
    // The sequence number makes each key unique, so calls due at the same time don't displace one
    // another.
    calls_.emplace(Key{now_ + seconds, nextSeq_++}, std::move(entry));
    return handle;
}

void DelayedCalls::cancelOwnedBy(const Trackable& owner)
{
    auto token = owner.lifetimeToken();
    // Owners match when neither orders before the other, that is, when both share one control
    // block; this needs no lock on the owner.
    cancelWhere(
        [&token](const Entry& e) { return e.tracked && !e.owner.owner_before(token) && !token.owner_before(e.owner); });
}

void DelayedCalls::cancelAll()
{
    cancelWhere([](const Entry&) { return true; });
}

void DelayedCalls::cancelWhere(const std::function<bool(const Entry&)>& match)
{
    auto cancel = [](const Entry& e) {
        e.state->pending = false;
        e.state->fn = nullptr;
    };
    std::erase_if(calls_, [&](const auto& item) {
        if (match(item.second)) {
            cancel(item.second);
            return true;
        }
        return false;
    });
    for (auto* batch : inFlight_) {
        for (const auto& e : *batch) {
            if (match(e)) {
                cancel(e);
            }
        }
    }
}

void DelayedCalls::advanceTime(double seconds)
{
    if (moveTime(seconds)) {
        runDue();
    }
}

bool DelayedCalls::moveTime(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0.0) {
        DebugConsole::line("DelayedCalls: refused to advance by " + std::to_string(seconds));
        return false;
    }
    now_ += seconds;
    // With nextSeq_ at 5, calls 0 to 4 may run in this advance; one scheduled from here on gets 5
    // or more and waits.
    seqLimit_ = nextSeq_;
    return true;
}

void DelayedCalls::runDue()
{
    // Take the due calls out first: whatever they schedule waits for the
    // next advance, and their order cannot be disturbed by it.
    std::vector<Entry> due;
    // A call that is too new is stepped over instead of ending the loop, since an older one with a
    // later due time may follow it.
    for (auto it = calls_.begin(); it != calls_.end() && it->first.due <= now_ + kTimeEpsilon;) {
        if (it->first.seq < seqLimit_) {
            due.push_back(std::move(it->second));
            it = calls_.erase(it);
        } else {
            ++it;
        }
    }

    const auto alive = lifetimeToken();
    inFlight_.push_back(&due);
    for (auto& entry : due) {
        // Checked just before each call, because an earlier one in the batch may have cancelled
        // this entry or destroyed its owner.
        if (!entry.live()) {
            entry.state->pending = false;
            entry.state->fn = nullptr;
            continue;
        }
        // Moved out so the call may cancel its own handle while it runs.
        auto fn = std::move(entry.state->fn);
        entry.state->fn = nullptr;
        entry.state->pending = false;
        fn();
        // The call may have destroyed the queue, so no member, inFlight_ included, may be touched
        // after that.
        if (alive.expired()) {
            return;
        }
    }
    inFlight_.pop_back();
}

void DelayedCalls::pruneFront() const
{
    // Entries cancelled through a handle stay in the map until they reach the front, which is
    // enough to find the next live call.
    while (!calls_.empty() && !calls_.begin()->second.live()) {
        auto& state = calls_.begin()->second.state;
        state->pending = false;
        state->fn = nullptr;
        calls_.erase(calls_.begin());
    }
}

std::optional<double> DelayedCalls::secondsUntilNextCall() const
{
    pruneFront();
    if (calls_.empty()) {
        return std::nullopt;
    }
    double left = calls_.begin()->first.due - now_;
    return left > kTimeEpsilon ? left : 0.0;
}

std::size_t DelayedCalls::numPending() const
{
    std::size_t n = 0;
    for (const auto& [key, entry] : calls_) {
        n += entry.live() ? 1 : 0;
    }
    return n;
}

} // namespace kwibo::platform
