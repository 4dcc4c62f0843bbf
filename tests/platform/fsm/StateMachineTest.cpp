/*
 * Drives a state machine through its callbacks and checks the order in which states are left and
 * entered, which requests are refused and what becomes of requests made during a change. The
 * fixture's states write to a log that the tests compare with the expected sequence. States are
 * added first, then the initial state is set once, and changes are accepted after that. A request
 * made inside a callback is checked at once but carried out later, so its result means accepted,
 * not finished.
 */
#include "platform/fsm/StateMachine.h"

#include "platform/debug/DebugCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kwibo::platform {
namespace {

class StateMachineTest : public ::testing::Test {
protected:
    // A state whose callbacks write "enter X" / "exit X" to the log.
    void add(const std::string& name, std::vector<std::string> from = {}, const std::function<void()>& onEnter = {})
    {
        // The machine keeps these callbacks after add() returns, so they capture name and onEnter
        // by value; references would dangle.
        machine.addState(
            name,
            [this, name, onEnter] {
                log.push_back("enter " + name);
                if (onEnter) {
                    onEnter();
                }
            },
            [this, name] { log.push_back("exit " + name); }, std::move(from));
    }

    StateMachine machine;
    std::vector<std::string> log;
};

TEST_F(StateMachineTest, InitialStateRunsItsEnterAndChangesRunExitThenEnter)
{
    add("init");
    add("shake");
    std::vector<std::string> changes;
    // The signal also fires for the initial state, with an empty name as the state that was left.
    // By then currentState() already gives the new state.
    machine.stateChanged().add([&](const std::string& from, const std::string& to) {
        changes.push_back(from + ">" + to + " now " + machine.currentState());
    });

    EXPECT_EQ(machine.currentState(), "");
    EXPECT_TRUE(machine.setInitialState("init"));
    EXPECT_EQ(log, (std::vector<std::string>{"enter init"}));

    EXPECT_TRUE(machine.changeState("shake"));
    EXPECT_EQ(machine.currentState(), "shake");
    EXPECT_EQ(log, (std::vector<std::string>{"enter init", "exit init", "enter shake"}));
    EXPECT_EQ(changes, (std::vector<std::string>{">init now init", "init>shake now shake"}));
}

TEST_F(StateMachineTest, CurrentStateIsTheNewOneInsideItsEnterButNotInTheOldExit)
{
    std::vector<std::string> seen;
    // A state may have an empty enter callback. The current state switches between the old state's
    // exit and the new state's enter.
    machine.addState("a", {}, [&] { seen.push_back("exit a in " + machine.currentState()); });
    machine.addState("b", [&] { seen.push_back("enter b in " + machine.currentState()); });
    machine.setInitialState("a");
    machine.changeState("b");
    EXPECT_EQ(seen, (std::vector<std::string>{"exit a in a", "enter b in b"}));
}

struct Refusal {
    const char* request;
    const char* lineFragment;
};

class StateMachineRefusals : public StateMachineTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(StateMachineRefusals, ChangeNothingAndSayWhy)
{
    add("init");
    add("fire");
    add("final", {"fire"}); // only after fire
    machine.setInitialState("init");
    log.clear();
    DebugCapture capture;

    // A refusal leaves nothing but its debug line: the state stays, and neither exit nor enter
    // runs. canChangeTo() must agree with changeState().
    EXPECT_FALSE(machine.changeState(GetParam().request));
    EXPECT_EQ(machine.currentState(), "init");
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(capture.contains(GetParam().lineFragment)) << capture.lines().size();
    EXPECT_FALSE(machine.canChangeTo(GetParam().request));
}

INSTANTIATE_TEST_SUITE_P(Cases, StateMachineRefusals,
                         ::testing::Values(Refusal{"init", "already in state \"init\""},
                                           Refusal{"nowhere", "no state \"nowhere\""}, Refusal{"", "no state \"\""},
                                           Refusal{"final", "cannot be entered from \"init\""}));

TEST_F(StateMachineTest, EnterableFromListAllowsExactlyThoseStates)
{
    add("init");
    add("fire");
    add("final", {"fire"});
    machine.setInitialState("init");
    // Asking must not move the machine: had this entered fire, the next call would be refused as
    // already being there.
    EXPECT_TRUE(machine.canChangeTo("fire"));
    EXPECT_TRUE(machine.changeState("fire"));
    EXPECT_TRUE(machine.changeState("final"));
    EXPECT_TRUE(machine.changeState("init")); // empty list: from anywhere
}

TEST_F(StateMachineTest, SetupMistakesAreRefused)
{
    DebugCapture capture;
    add("a");
    EXPECT_FALSE(machine.addState("a"));
    EXPECT_FALSE(machine.addState(""));
    EXPECT_FALSE(machine.changeState("a")); // nothing set yet
    // A failed attempt does not use up the one initial setting, so the next call still succeeds.
    EXPECT_FALSE(machine.setInitialState("missing"));
    EXPECT_TRUE(machine.setInitialState("a"));
    add("b");
    EXPECT_FALSE(machine.setInitialState("b")); // once only
    EXPECT_EQ(machine.currentState(), "a");
    EXPECT_EQ(log, (std::vector<std::string>{"enter a"}));
    // One line for each refused call: two to addState(), one to changeState() and two to
    // setInitialState().
    EXPECT_EQ(capture.lines().size(), 5u);
}

TEST_F(StateMachineTest, ChangeRequestedInsideEnterRunsAfterThatEnterReturns)
{
    // The meter's chain: each state's end asks for the next one.
    add("init");
    add("fire", {}, [this] {
        // The accepted change waits, so fire stays current and its enter finishes before its exit
        // runs.
        EXPECT_TRUE(machine.changeState("final"));
        log.push_back("fire enter returns");
        EXPECT_EQ(machine.currentState(), "fire");
    });
    add("final");
    machine.setInitialState("init");
    log.clear();

    EXPECT_TRUE(machine.changeState("fire"));
    EXPECT_EQ(log,
              (std::vector<std::string>{"exit init", "enter fire", "fire enter returns", "exit fire", "enter final"}));
    EXPECT_EQ(machine.currentState(), "final");
}

TEST_F(StateMachineTest, QueuedRequestsAreCheckedAgainstTheStateTheyWillMeet)
{
    add("a");
    add("c", {"b"});
    // Each request is checked against the last one accepted, or against b when none waits. So b is
    // refused, c is queued since it may follow b, a second c is refused, and a is queued behind c.
    add("b", {}, [this] {
        EXPECT_FALSE(machine.changeState("b")); // b will be current: refused
        EXPECT_TRUE(machine.changeState("c"));
        EXPECT_FALSE(machine.changeState("c")); // c will be current by then
        EXPECT_TRUE(machine.changeState("a"));
    });
    machine.setInitialState("a");
    log.clear();
    DebugCapture capture;

    EXPECT_TRUE(machine.changeState("b"));
    EXPECT_EQ(log, (std::vector<std::string>{"exit a", "enter b", "exit b", "enter c", "exit c", "enter a"}));
    EXPECT_EQ(machine.currentState(), "a");
}

TEST_F(StateMachineTest, ChangeRequestedInsideExitRunsAfterTheRunningChange)
{
    machine.addState(
        "a", [&] { log.push_back("enter a"); },
        [&] {
            log.push_back("exit a");
            // The change to b is already running, so c waits behind it and does not replace it: b
            // is entered and left before c is entered.
            machine.changeState("c");
        });
    add("b");
    add("c");
    machine.setInitialState("a");
    machine.changeState("b");
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a", "enter b", "exit b", "enter c"}));
}

TEST_F(StateMachineTest, InitialEnterMayAskForTheNextState)
{
    add("start", {}, [this] { machine.changeState("running"); });
    add("running");
    // The request made by start's enter is carried out before this call returns.
    machine.setInitialState("start");
    EXPECT_EQ(machine.currentState(), "running");
}

TEST(StateMachineLifetime, CallbackMayDestroyTheMachine)
{
    auto machine = std::make_unique<StateMachine>();
    bool entered = false;
    // The exit callback destroys the machine that is running it. changeState() must not touch its
    // members after that, so b's enter is dropped, yet the call still returns true.
    machine->addState("a", {}, [&] { machine.reset(); });
    machine->addState("b", [&] { entered = true; });
    machine->setInitialState("a");
    EXPECT_TRUE(machine->changeState("b"));
    EXPECT_EQ(machine, nullptr);
    EXPECT_FALSE(entered);
}

} // namespace
} // namespace kwibo::platform
