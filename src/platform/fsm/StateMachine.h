#pragma once

#include "platform/signals/Signal.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kwibo::platform {

// A finite-state machine with named states.
//
// - Each state has an enter and an exit callback (either may be empty) and
//   the states it may be entered from; an empty list means from any state.
// - setInitialState(name) makes the first state current and runs its enter.
// - changeState(name) is refused (returns false, changes nothing, writes a
//   debug line) when name is the current state, is not defined, or may not
//   be entered from the current state, or when there is no current state
//   yet. Otherwise it runs, synchronously within the call: the current
//   state's exit, then name becomes current, then name's enter, then
//   stateChanged(old, new).
// - A change asked for inside a transition (in an exit or enter callback or
//   a stateChanged listener) is checked at once against the state the
//   machine will be in when the running transition and the changes queued
//   before it have been made, and, if accepted (true), made right after
//   them, before the outer changeState returns. So an enter callback always
//   completes before the next state's exit runs, and stateChanged reports
//   the transitions in order.
// - A callback may destroy the machine; nothing further then happens.
class StateMachine {
public:
    using Callback = std::function<void()>;

    StateMachine() = default;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;
    ~StateMachine();

    // Defines a state, or redefines one of that name. Returns *this.
    StateMachine& addState(const std::string& name, Callback enter = {}, Callback exit = {},
                           std::vector<std::string> enterableFrom = {});

    // Only once, on a defined state: false (and a debug line) otherwise.
    bool setInitialState(const std::string& name);

    bool changeState(const std::string& name);

    // Would changeState(name) be accepted now?
    bool canChangeTo(const std::string& name) const;

    // The current state; empty before setInitialState. During a transition
    // it is the old state up to the end of its exit, then the new one.
    const std::string& currentState() const { return current_; }
    bool hasState(const std::string& name) const { return states_.contains(name); }
    bool inTransition() const { return transitioning_; }

    // After each transition, with the old state (empty for the initial one)
    // and the new state.
    Signal<const std::string&, const std::string&> stateChanged;

private:
    struct State {
        Callback enter;
        Callback exit;
        std::vector<std::string> enterableFrom;
    };

    bool allowed(const std::string& from, const std::string& to, bool log) const;
    // Runs transitions until the queue is empty; false if destroyed.
    void run(std::string first);

    std::map<std::string, State> states_;
    std::string current_;
    std::deque<std::string> pending_;
    bool transitioning_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace kwibo::platform
