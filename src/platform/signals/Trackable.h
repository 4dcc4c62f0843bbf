#pragma once

#include <memory>

namespace kwibo::platform {

// The one lifetime token. Signals, dispatchers, clocks and tweens hold only
// a weak reference to it, so a listener whose owner has been destroyed is
// never called, even if nobody removed it. An object that calls out to
// listeners keeps a copy of its own token on the stack and checks it after
// each call: expired means a listener destroyed the object, which then
// touches nothing of itself.
class Trackable {
public:
    Trackable() = default;
    // A copy is a new owner: it must not share the original's lifetime.
    Trackable(const Trackable&) : token_(std::make_shared<char>()) {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() = default;

    std::weak_ptr<void> lifetimeToken() const { return token_; }

private:
    std::shared_ptr<char> token_ = std::make_shared<char>();
};

} // namespace kwibo::platform
