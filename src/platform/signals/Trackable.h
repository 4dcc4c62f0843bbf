#pragma once

#include <memory>

namespace kwibo::platform {

// Base for objects that listen with member functions. Signals and
// dispatchers hold only a weak reference to this token, so a listener whose
// owner has been destroyed is never called, even if nobody removed it.
class Trackable {
public:
    Trackable() = default;
    // A copy is a new owner: it must not share the original's lifetime.
    Trackable(const Trackable&) : token_(std::make_shared<char>()) {}
    // Assignment keeps this object's own token, so self-assignment is a no-op.
    Trackable& operator=(const Trackable&) { return *this; } // NOLINT(bugprone-unhandled-self-assignment)
    virtual ~Trackable() = default;

    std::weak_ptr<void> lifetimeToken() const { return token_; }

private:
    std::shared_ptr<char> token_ = std::make_shared<char>();
};

} // namespace kwibo::platform
