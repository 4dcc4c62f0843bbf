#pragma once

#include "platform/signals/Signal.h"
#include "platform/signals/Trackable.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kwibo::platform {

// Named states with enter and exit callbacks.
//
// A state lists the states it may be entered from; an empty list means from
// any state. changeState runs, synchronously, the current state's exit, makes
// the new state current, runs its enter and then dispatches stateChanged.
//
// A change requested from inside a callback (an exit, an enter, a
// stateChanged listener) is queued: it runs once the running change has
// finished, in the order requested. It is checked against the state that
// will be current by then, and a refused one is not queued.
//
// Refusals (false, nothing changes, a debug line): an undefined state, the
// current state, a state not enterable from the current one, or no state set
// yet.
class StateMachine : public Trackable {
public:
    using Callback = std::function<void()>;

    StateMachine() = default;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    // False (and a debug line) for an empty or already defined name.
    bool addState(const std::string& name, Callback enter = {}, Callback exit = {},
                  std::vector<std::string> enterableFrom = {});

    // Makes `name` current and runs its enter. Once only: false when a state
    // is already set or `name` is undefined.
    bool setInitialState(const std::string& name);

    bool changeState(const std::string& name);

    // Empty before setInitialState.
    const std::string& currentState() const { return current_; }
    bool hasState(const std::string& name) const { return states_.contains(name); }
    // Whether changeState(name) would be accepted now.
    bool canChangeTo(const std::string& name) const;

    // (previous state, new state), after the new state's enter.
    Signal<std::string, std::string>& stateChanged() { return stateChanged_; }

private:
    struct State {
        Callback enter;
        Callback exit;
        std::vector<std::string> enterableFrom;
    };

    bool allowed(const std::string& from, const std::string& to, bool report) const;
    void run(const std::string& name);

    std::map<std::string, State> states_;
    std::string current_;
    std::string projected_; // the state current once the queue has run
    std::deque<std::string> queue_;
    bool changing_ = false;
    Signal<std::string, std::string> stateChanged_;
};

} // namespace kwibo::platform
