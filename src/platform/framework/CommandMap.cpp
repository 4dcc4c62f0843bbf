/*
 * Turns event types into command runs by registering one bus listener per pair of type and command
 * class. The connections in mappings_ are the record of this, so add, remove and has judge a
 * mapping by whether its connection still lives. When the bus calls a listener, the header's run
 * template builds the command and hands it to runCommand.
 */
#include "platform/framework/CommandMap.h"

#include "platform/debug/DebugConsole.h"
#include "platform/events/EventDispatcher.h"
#include "platform/framework/FrameworkError.h"
#include "platform/framework/Injector.h"

namespace kwibo::platform {

CommandMap::CommandMap(EventDispatcher& eventDispatcher, Injector& injector)
    : eventDispatcher_(eventDispatcher), injector_(injector)
{}

CommandMap::~CommandMap() = default;

void CommandMap::add(const std::string& type, std::type_index command, const std::string& name,
                     std::function<void(Event&)> runner)
{
    Key key{type, command};
    // An entry whose connection has dropped does not count as a duplicate; the assignment below
    // replaces it.
    if (auto it = mappings_.find(key); it != mappings_.end() && it->second.connected()) {
        throw FrameworkError("CommandMap: " + name + " is already mapped to \"" + type + "\"");
    }
    mappings_[key] = eventDispatcher_.addEventListener(type, *this, std::move(runner));
}

bool CommandMap::remove(const std::string& type, std::type_index command)
{
    auto it = mappings_.find(Key{type, command});
    if (it == mappings_.end()) {
        return false;
    }
    // Read first, since erase invalidates the iterator; a dead entry is still erased but gives
    // false.
    bool wasConnected = it->second.connected();
    mappings_.erase(it);
    return wasConnected;
}

bool CommandMap::has(const std::string& type, std::type_index command) const
{
    auto it = mappings_.find(Key{type, command});
    return it != mappings_.end() && it->second.connected();
}

void CommandMap::unmapEvents()
{
    mappings_.clear();
}

void CommandMap::runCommand(Command& command, Event& event)
{
    // Set before injection, so injectDependencies can already call event().
    command.event_ = &event;
    injector_.injectInto(command);
    command.execute();
}

void CommandMap::reportMismatch(const Event& event, const std::string& commandName)
{
    DebugConsole::line("CommandMap: " + commandName + " expects another event class than " + typeName(typeid(event)) +
                       " for \"" + event.type() + "\"; not run");
}

} // namespace kwibo::platform
