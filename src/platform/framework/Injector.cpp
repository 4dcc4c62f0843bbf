/*
 * Finds or builds the shared instance for a type. resolve returns a kept instance or else runs the
 * mapping's factory, which for an Injectable calls injectInto, whose injectDependencies may call
 * resolve again for the next type down. building_ records that nesting, for cycle detection and
 * error texts.
 */
#include "platform/framework/Injector.h"

#include "platform/events/EventDispatcher.h"

namespace kwibo::platform {

namespace {

// Pops the build stack however the build ends.
class BuildGuard {
public:
    explicit BuildGuard(std::vector<std::pair<std::type_index, std::string>>& stack) : stack_(stack) {}
    BuildGuard(const BuildGuard&) = delete;
    BuildGuard& operator=(const BuildGuard&) = delete;
    ~BuildGuard() { stack_.pop_back(); }

private:
    std::vector<std::pair<std::type_index, std::string>>& stack_;
};

} // namespace

Injector::Injector(EventDispatcher& eventDispatcher) : eventDispatcher_(eventDispatcher) {}

Injector::~Injector() = default;

void Injector::injectInto(Injectable& object)
{
    object.attachEventDispatcher(eventDispatcher_);
    object.injectDependencies(*this);
}

void Injector::addMapping(std::type_index key, std::string name, Factory factory, std::shared_ptr<void> instance)
{
    // emplace alone would silently keep the old mapping.
    if (auto it = mappings_.find(key); it != mappings_.end()) {
        throw FrameworkError("Injector: " + name + " is already mapped; unmap it first");
    }
    mappings_.emplace(key, Mapping{std::move(name), std::move(factory), std::move(instance)});
}

std::shared_ptr<void> Injector::resolve(std::type_index key, const std::string& name)
{
    auto it = mappings_.find(key);
    if (it == mappings_.end()) {
        std::string message = "Injector: no mapping for " + name;
        if (!building_.empty()) {
            message += " (needed by " + building_.back().second + ")";
        }
        throw FrameworkError(message);
    }
    if (it->second.instance) {
        return it->second.instance;
    }
    // With A needing B and B needing A, building_ is A, B when A is asked for again: i is 0 and
    // the text reads A -> B -> A.
    for (std::size_t i = 0; i < building_.size(); ++i) {
        if (building_[i].first == key) {
            std::string message = "Injector: dependency cycle: ";
            for (std::size_t j = i; j < building_.size(); ++j) {
                message += building_[j].second;
                message += " -> ";
            }
            message += name;
            throw FrameworkError(message);
        }
    }

    // Copied: the build may add or drop mappings and move the table about.
    Factory factory = it->second.factory;
    // Pushed before the guard exists, so a push that throws is not popped.
    building_.emplace_back(key, name);
    BuildGuard guard(building_);
    std::shared_ptr<void> instance = factory(*this);

    // Looked up afresh, since the build may have invalidated the iterator. A type unmapped
    // meanwhile is returned but not kept, and an instance mapped meanwhile is not overwritten.
    auto again = mappings_.find(key);
    if (again != mappings_.end() && !again->second.instance) {
        again->second.instance = instance;
    }
    return instance;
}

} // namespace kwibo::platform
