#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace kwibo::platform {

namespace detail {
// Shared between a scheduled call and its handles, so either may go first.
struct DelayedCallState {
    bool pending = true;
    std::function<void()> fn;
};
} // namespace detail

// A handle on one delayed call. Copies refer to the same call; an empty
// handle (a refused call) is never pending.
class DelayedCallHandle {
public:
    DelayedCallHandle() = default;
    explicit DelayedCallHandle(std::weak_ptr<detail::DelayedCallState> state) : state_(std::move(state)) {}

    // The call will never run; its function (and what it captured) is freed
    // now. No effect once it has run or was cancelled.
    void cancel()
    {
        if (auto s = state_.lock()) {
            s->pending = false;
            s->fn = nullptr;
        }
    }

    // True until the call has run or was cancelled (or its clock is gone).
    bool pending() const
    {
        auto s = state_.lock();
        return s && s->pending;
    }

private:
    std::weak_ptr<detail::DelayedCallState> state_;
};

} // namespace kwibo::platform
