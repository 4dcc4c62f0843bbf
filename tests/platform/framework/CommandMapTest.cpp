/*
 * Runs commands through a real event bus, injector and command map. A dispatched event makes the
 * map build the mapped command, inject it, hand it the event, execute it and drop it. The commands
 * write to a shared journal, so one comparison shows both which of them ran and in what order,
 * including dispatches nested inside an execute. The fixture resets that shared state before each
 * test, because the serials and counts are compared exactly.
 */
#include "platform/framework/CommandMap.h"

#include "platform/debug/DebugCapture.h"
#include "platform/events/DataEvent.h"
#include "platform/events/EventDispatcher.h"
#include "platform/framework/Actor.h"
#include "platform/framework/CommandFor.h"
#include "platform/framework/Injector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kwibo::platform;

namespace {

// Shared by the whole test program file, because the map creates and destroys the commands itself
// and a test holds no pointer to them.
std::vector<std::string> journal;
int liveCommands = 0;
int nextSerial = 0;

struct ChildrenModel : Actor {
    int activeChildID = 7;
};

// Counts its own lifetime and reports what it saw.
class LoginCommand : public CommandFor<DataEvent<int>> {
public:
    // The serial grows with each construction and never falls, so it tells a fresh command from a
    // reused one. The live count shows whether a command was dropped.
    LoginCommand() : serial_(++nextSerial) { ++liveCommands; }
    ~LoginCommand() override { --liveCommands; }

    std::shared_ptr<ChildrenModel> childrenModel;

    // Has to run before execute, which dereferences the model without a check.
    void injectDependencies(Injector& injector) override { injector.inject(childrenModel); }
    void execute() override
    {
        journal.push_back("login#" + std::to_string(serial_) + " data=" + std::to_string(event().data()) + " live=" +
                          std::to_string(liveCommands) + " child=" + std::to_string(childrenModel->activeChildID));
        // Changes the shared model, so the test can see that the command got the same instance as
        // the injector hands out.
        childrenModel->activeChildID = 0;
    }

private:
    int serial_;
};

// Dispatches on the bus from inside its own execute.
class OuterCommand : public Command {
public:
    void execute() override
    {
        // The nested dispatch is synchronous, so everything it causes lands in the journal between
        // begin and end.
        journal.push_back("outer:begin");
        dispatch(Event("INNER"));
        journal.push_back("outer:end");
    }
};

class InnerCommand : public Command {
public:
    void execute() override
    {
        journal.push_back("inner:" + event().type());
        dispatch(Event("INNER_SUCCESS")); // as a cached reply does
    }
};

class SecondCommand : public Command {
public:
    void execute() override { journal.push_back("second"); }
};

class CommandMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        journal.clear();
        liveCommands = 0;
        nextSerial = 0;
        injector.mapSingleton<ChildrenModel>();
    }

    // Declaration order matters: the injector takes the bus and the map takes both, so they are
    // built in this order and destroyed in reverse.
    EventDispatcher bus;
    Injector injector{bus};
    CommandMap commandMap{bus, injector};
};

} // namespace

TEST_F(CommandMapTest, EachDispatchRunsAFreshInjectedCommandDroppedAfterwards)
{
    commandMap.mapEvent<LoginCommand>("LOGIN");
    EXPECT_EQ(liveCommands, 0); // mapping builds nothing

    bus.dispatchEvent(DataEvent<int>("LOGIN", 1));
    EXPECT_EQ(liveCommands, 0);
    // The first command left 0 here. Setting 9 shows that the second one reads the current model
    // and not a copy.
    injector.getInstance<ChildrenModel>()->activeChildID = 9;
    bus.dispatchEvent(DataEvent<int>("LOGIN", 2));
    EXPECT_EQ(liveCommands, 0);

    EXPECT_EQ(journal, (std::vector<std::string>{"login#1 data=1 live=1 child=7", "login#2 data=2 live=1 child=9"}));
    EXPECT_EQ(injector.getInstance<ChildrenModel>()->activeChildID, 0);
}

TEST_F(CommandMapTest, EventOfAnotherClassDoesNotRunTheCommand)
{
    commandMap.mapEvent<LoginCommand>("LOGIN");
    DebugCapture capture;
    bus.dispatchEvent(Event("LOGIN"));
    // Carries data, but of type std::string, so it is as wrong for a DataEvent<int> command as the
    // plain event above.
    bus.dispatchEvent(DataEvent<std::string>("LOGIN", "x"));
    EXPECT_TRUE(journal.empty());
    // No serial was used, so the class of the event is checked before a command is built.
    EXPECT_EQ(nextSerial, 0);
    EXPECT_TRUE(capture.contains("LoginCommand expects another event class than kwibo::platform::Event"));
}

TEST_F(CommandMapTest, CommandsAndListenersNestInsideOneDispatch)
{
    commandMap.mapEvent<OuterCommand>("OUTER");
    commandMap.mapEvent<InnerCommand>("INNER");
    // A listener that, like a mediator, adds listeners while the dispatch
    // runs and then starts the next request.
    bus.addEventListener("INNER_SUCCESS", [&](Event&) {
        journal.push_back("inner-success");
        // Adding a listener in the middle of a dispatch must not disturb it, and the new listener
        // must already hear the dispatch that follows.
        bus.addEventListener("FOLLOW_UP", [](Event&) { journal.push_back("follow-up"); });
        bus.dispatchEvent(Event("FOLLOW_UP"));
    });

    bus.dispatchEvent(Event("OUTER"));
    EXPECT_EQ(journal,
              (std::vector<std::string>{"outer:begin", "inner:INNER", "inner-success", "follow-up", "outer:end"}));
}

TEST_F(CommandMapTest, MappingRules)
{
    commandMap.mapEvent<SecondCommand>("GO");
    commandMap.mapEvent<OuterCommand>("GO"); // several commands per type, in mapping order
    commandMap.mapEvent<InnerCommand>("INNER");
    // The same command and type may be paired only once; another command on GO is fine, as the
    // line before shows.
    EXPECT_THROW(commandMap.mapEvent<SecondCommand>("GO"), FrameworkError);
    EXPECT_TRUE(commandMap.hasEventCommand<SecondCommand>("GO"));
    EXPECT_FALSE(commandMap.hasEventCommand<SecondCommand>("INNER"));

    bus.dispatchEvent(Event("GO"));
    // SecondCommand was mapped first and runs first. OuterCommand then triggers INNER, whose own
    // INNER_SUCCESS has no listener here.
    EXPECT_EQ(journal, (std::vector<std::string>{"second", "outer:begin", "inner:INNER", "outer:end"}));

    journal.clear();
    EXPECT_TRUE(commandMap.unmapEvent<SecondCommand>("GO"));
    EXPECT_FALSE(commandMap.unmapEvent<SecondCommand>("GO"));
    bus.dispatchEvent(Event("GO"));
    EXPECT_EQ(journal.front(), "outer:begin");

    journal.clear();
    commandMap.unmapEvents();
    bus.dispatchEvent(Event("GO"));
    bus.dispatchEvent(Event("INNER"));
    EXPECT_TRUE(journal.empty());
    // Once the last command of a type is unmapped, the map must not leave its own listener on the
    // bus.
    EXPECT_FALSE(bus.hasEventListener("GO"));

    // Run directly, as a test of a command would.
    DataEvent<int> event("LOGIN", 5);
    // The mappings are gone by now, so this needs neither a mapping nor a dispatch. Injection
    // still happens, as child=7 shows.
    commandMap.execute<LoginCommand>(event);
    EXPECT_EQ(journal, (std::vector<std::string>{"login#1 data=5 live=1 child=7"}));
}

TEST(Command, WithoutTheCommandMapHasNoEvent)
{
    SecondCommand command;
    // The event is supplied by the command map, so a command built by hand throws instead of
    // returning a reference to nothing.
    EXPECT_THROW(command.event(), FrameworkError);
}
