#pragma once

#include "platform/framework/FrameworkError.h"
#include "platform/framework/Injectable.h"
#include "platform/framework/TypeName.h"

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kwibo::platform {

class EventDispatcher;

// Maps types to shared instances and fills Injectable objects.
//
// - mapSingleton<T>() and mapSingletonOf<I, Impl>() make nothing yet: the
//   instance is built on the first getInstance, then injected (bus first,
//   then injectDependencies), and kept for the injector's life.
// - mapValue<T>(instance) hands over an instance that already exists.
// - An unmapped type, a type mapped twice and a dependency cycle throw a
//   FrameworkError naming the types; a failed build leaves the injector as it
//   was, so nothing is half-built.
//
// Instances are shared_ptr: the injector keeps each singleton alive, and
// whoever took one (a mediator's field) keeps it as long as it needs it.
// Mapping an implementation both as itself and behind an interface gives two
// separate instances.
class Injector {
public:
    explicit Injector(EventDispatcher& eventDispatcher);
    Injector(const Injector&) = delete;
    Injector& operator=(const Injector&) = delete;
    ~Injector();

    template <typename T>
    requires std::default_initializable<T>
    void mapSingleton() { mapSingletonOf<T, T>(); }

    template <typename I, typename Impl>
    requires std::derived_from<Impl, I> && std::default_initializable<Impl>
    void mapSingletonOf()
    {
        addMapping(typeid(I), typeName<I>(), [](Injector& injector) {
            auto instance = std::make_shared<Impl>();
            if constexpr (std::derived_from<Impl, Injectable>) {
                injector.injectInto(*instance);
            }
            // Stored as the interface's address, so getInstance<I> can cast back.
            return std::shared_ptr<void>(std::shared_ptr<I>(std::move(instance)));
        });
    }

    template <typename T> void mapValue(std::shared_ptr<T> instance)
    {
        if (!instance) {
            throw FrameworkError("Injector: null value given for " + typeName<T>());
        }
        addMapping(typeid(T), typeName<T>(), {}, std::shared_ptr<void>(std::move(instance)));
    }

    template <typename T> bool hasMapping() const { return mappings_.contains(typeid(T)); }
    // Drops the mapping and the injector's reference to its instance.
    template <typename T> bool unmap() { return mappings_.erase(typeid(T)) > 0; }

    template <typename T> std::shared_ptr<T> getInstance()
    {
        return std::static_pointer_cast<T>(resolve(typeid(T), typeName<T>()));
    }

    // Field injection: field = getInstance<T>().
    template <typename T> void inject(std::shared_ptr<T>& field) { field = getInstance<T>(); }

    // A new, injected object that the injector does not keep.
    template <typename T>
    requires std::default_initializable<T> std::shared_ptr<T> instantiate()
    {
        auto object = std::make_shared<T>();
        if constexpr (std::derived_from<T, Injectable>) {
            injectInto(*object);
        }
        return object;
    }

    // Gives object the bus, then runs its injectDependencies.
    void injectInto(Injectable& object);

    EventDispatcher& eventDispatcher() const { return eventDispatcher_; }

private:
    using Factory = std::function<std::shared_ptr<void>(Injector&)>;
    struct Mapping {
        std::string name;
        Factory factory;
        std::shared_ptr<void> instance;
    };

    void addMapping(std::type_index key, std::string name, Factory factory, std::shared_ptr<void> instance = {});
    std::shared_ptr<void> resolve(std::type_index key, const std::string& name);

    EventDispatcher& eventDispatcher_;
    std::unordered_map<std::type_index, Mapping> mappings_;
    // The singletons being built right now, outermost first: a type that
    // asks for itself on the way is a cycle.
    std::vector<std::pair<std::type_index, std::string>> building_;
};

} // namespace kwibo::platform
