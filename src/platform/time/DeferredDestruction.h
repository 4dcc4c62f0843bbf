#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace kwibo::platform {

// Objects removed with disposal while a dispatch runs are kept alive until
// the outermost dispatch has unwound, so code still running on them (a
// button after its "triggered" listeners, a tween callback on its own
// target, a reply handler closing its screen) never touches freed memory.
// The frame loop holds one scope over each whole frame; touch, key and
// per-frame dispatches open their own for calls from outside a frame.
//
// One thread, and nothing is left over between frames: the pending list is
// empty whenever no scope is open.
class DeferredDestruction {
public:
    // Marks a dispatch in progress; scopes nest.
    class Scope {
    public:
        Scope() { ++depth_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope()
        {
            if (--depth_ == 0) {
                flush();
            }
        }
    };

    template <typename T> static void destroy(std::unique_ptr<T> object)
    {
        if (!object) {
            return;
        }
        if (depth_ == 0) {
            object.reset();
            return;
        }
        pending_.push_back(std::shared_ptr<void>(std::move(object)));
    }

    static bool deferring() { return depth_ > 0; }
    static std::size_t numPending() { return pending_.size(); }

private:
    static void flush()
    {
        // Destructors may defer more; keep going until nothing is left.
        while (!pending_.empty()) {
            auto batch = std::move(pending_);
            pending_.clear();
            ++depth_;
            batch.clear();
            --depth_;
        }
    }

    static inline int depth_ = 0;
    static inline std::vector<std::shared_ptr<void>> pending_;
};

} // namespace kwibo::platform
