#include "platform/fsm/StateMachine.h"

#include "platform/debug/DebugConsole.h"

#include <algorithm>
#include <utility>

namespace kwibo::platform {

bool StateMachine::addState(const std::string& name, Callback enter, Callback exit,
                            std::vector<std::string> enterableFrom)
{
    if (name.empty()) {
        DebugConsole::line("StateMachine: a state needs a name");
        return false;
    }
    if (states_.contains(name)) {
        DebugConsole::line("StateMachine: state \"" + name + "\" is already defined");
        return false;
    }
    states_.emplace(name, State{std::move(enter), std::move(exit), std::move(enterableFrom)});
    return true;
}

bool StateMachine::setInitialState(const std::string& name)
{
    if (!current_.empty()) {
        DebugConsole::line("StateMachine: initial state \"" + name + "\" refused, already in \"" + current_ + "\"");
        return false;
    }
    if (!states_.contains(name)) {
        DebugConsole::line("StateMachine: no state \"" + name + "\"");
        return false;
    }
    run(name);
    return true;
}

bool StateMachine::changeState(const std::string& name)
{
    if (current_.empty()) {
        DebugConsole::line("StateMachine: change to \"" + name + "\" refused, no state set yet");
        return false;
    }
    // With a change from A to B running, a request for C is checked from B, and a request for D
    // after it from C.
    const std::string& from = changing_ ? projected_ : current_;
    if (!allowed(from, name, true)) {
        return false;
    }
    if (changing_) {
        queue_.push_back(name);
        projected_ = name;
        return true;
    }
    run(name);
    return true;
}

bool StateMachine::canChangeTo(const std::string& name) const
{
    if (current_.empty()) {
        return false;
    }
    return allowed(changing_ ? projected_ : current_, name, false);
}

// canChangeTo passes report as false, so a mere question prints nothing.
bool StateMachine::allowed(const std::string& from, const std::string& to, bool report) const
{
    auto it = states_.find(to);
    if (it == states_.end()) {
        if (report) {
            DebugConsole::line("StateMachine: no state \"" + to + "\"");
        }
        return false;
    }
    if (to == from) {
        if (report) {
            DebugConsole::line("StateMachine: already in state \"" + to + "\"");
        }
        return false;
    }
    const auto& list = it->second.enterableFrom;
    if (!list.empty() && std::find(list.begin(), list.end(), from) == list.end()) {
        if (report) {
            DebugConsole::line("StateMachine: state \"" + to + "\" cannot be entered from \"" + from + "\"");
        }
        return false;
    }
    return true;
}

void StateMachine::run(const std::string& name)
{
    const auto alive = lifetimeToken();
    changing_ = true;
    projected_ = name;
    std::string next = name;
    for (;;) {
        std::string previous = current_;
        if (!previous.empty()) {
            // Copies: a callback may add states while it runs.
            auto exit = states_.at(previous).exit;
            if (exit) {
                exit();
                if (alive.expired()) {
                    return;
                }
            }
        }
        current_ = next;
        auto enter = states_.at(next).enter;
        if (enter) {
            enter();
            if (alive.expired()) {
                return;
            }
        }
        stateChanged_.dispatch(previous, next);
        if (alive.expired()) {
            return;
        }
        // Requests made meanwhile, each checked again against where we are.
        bool found = false;
        while (!queue_.empty()) {
            next = std::move(queue_.front());
            queue_.pop_front();
            if (allowed(current_, next, true)) {
                found = true;
                break;
            }
        }
        if (!found) {
            break;
        }
    }
    changing_ = false;
    projected_ = current_;
}

} // namespace kwibo::platform
