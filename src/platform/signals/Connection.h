#pragma once

#include "platform/debug/InstanceCounter.h"

#include <memory>
#include <utility>

namespace kwibo::platform {

// The shared state of one registered listener; the signal and its
// connections point at it, so either side may go away first.
struct ConnectionState {
    bool active = true;
    [[no_unique_address]] InstanceCounter<ConnectionState> counted;
};

// A handle on one registered listener. Copies refer to the same listener.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<ConnectionState> state) : state_(std::move(state)) {}

    void disconnect()
    {
        if (auto s = state_.lock()) {
            s->active = false;
        }
        state_.reset();
    }

    bool connected() const
    {
        auto s = state_.lock();
        return s && s->active;
    }

private:
    std::weak_ptr<ConnectionState> state_;
};

// Disconnects when it goes out of scope; the usual way for lambdas that
// capture an object to be tied to that object's lifetime.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : connection_(std::move(c)) {} // NOLINT(google-explicit-constructor)
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ScopedConnection(ScopedConnection&& other) noexcept : connection_(std::exchange(other.connection_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept
    {
        if (this != &other) {
            connection_.disconnect();
            connection_ = std::exchange(other.connection_, {});
        }
        return *this;
    }
    ~ScopedConnection() { connection_.disconnect(); }

    void disconnect() { connection_.disconnect(); }
    bool connected() const { return connection_.connected(); }
    Connection release() { return std::exchange(connection_, {}); }

private:
    Connection connection_;
};

} // namespace kwibo::platform
