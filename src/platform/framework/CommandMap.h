#pragma once

#include "platform/framework/Command.h"
#include "platform/framework/TypeName.h"
#include "platform/signals/Connection.h"
#include "platform/signals/Trackable.h"

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

namespace kwibo::platform {

class Event;
class EventDispatcher;
class Injector;

// Event type to command class. For each dispatch of a mapped type on the bus
// a new command is built, given the event, injected and executed, all inside
// that dispatch, and then dropped. Commands of one type run in the order
// they were mapped, among the bus's other listeners of that type.
//
// An event of another class than the command's EventType does not run it (a
// debug line: that is a wiring fault). Mapping one command class twice to
// one type throws a FrameworkError.
class CommandMap : public Trackable {
public:
    CommandMap(EventDispatcher& eventDispatcher, Injector& injector);
    CommandMap(const CommandMap&) = delete;
    CommandMap& operator=(const CommandMap&) = delete;
    ~CommandMap() override;

    template <typename C>
    requires std::derived_from<C, Command> && std::default_initializable<C>
    void mapEvent(const std::string& type)
    {
        add(type, typeid(C), typeName<C>(), [this](Event& event) { run<C>(event); });
    }

    template <typename C> bool unmapEvent(const std::string& type) { return remove(type, typeid(C)); }
    template <typename C> bool hasEventCommand(const std::string& type) const { return has(type, typeid(C)); }
    void unmapEvents();

    // Runs one C for event now, as a mapped dispatch would.
    template <typename C>
    requires std::derived_from<C, Command> && std::default_initializable<C>
    void execute(Event& event) { run<C>(event); }

private:
    using Key = std::pair<std::string, std::type_index>;

    template <typename C> void run(Event& event)
    {
        if constexpr (!std::is_same_v<typename C::EventType, Event>) {
            if (dynamic_cast<typename C::EventType*>(&event) == nullptr) {
                reportMismatch(event, typeName<C>());
                return;
            }
        }
        auto command = std::make_unique<C>();
        runCommand(*command, event);
    }

    void add(const std::string& type, std::type_index command, const std::string& name,
             std::function<void(Event&)> runner);
    bool remove(const std::string& type, std::type_index command);
    bool has(const std::string& type, std::type_index command) const;
    void runCommand(Command& command, Event& event);
    static void reportMismatch(const Event& event, const std::string& commandName);

    EventDispatcher& eventDispatcher_;
    Injector& injector_;
    std::map<Key, ScopedConnection> mappings_;
};

} // namespace kwibo::platform
