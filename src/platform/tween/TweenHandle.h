#pragma once

#include <memory>
#include <utility>

namespace kwibo::platform {

namespace detail {
struct TweenState {
    bool active = true;
    std::weak_ptr<void> target;
};
} // namespace detail

// A handle on one tween. Copies refer to the same tween; an empty handle (a
// refused tween) is never active.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<detail::TweenState> state) : state_(std::move(state)) {}

    // Stops the tween where it is; its completion never fires.
    void kill()
    {
        if (auto s = state_.lock()) {
            s->active = false;
        }
    }

    // True from creation (delay included) until it completed, was killed or
    // its target is gone.
    bool active() const
    {
        auto s = state_.lock();
        return s && s->active && !s->target.expired();
    }

private:
    std::weak_ptr<detail::TweenState> state_;
};

} // namespace kwibo::platform
