#include "platform/framework/MediatorMap.h"

#include "platform/debug/DebugConsole.h"
#include "platform/events/EventDispatcher.h"
#include "platform/framework/Injector.h"

#include <utility>
#include <vector>

namespace kwibo::platform {

namespace {

// Still the very object that was staged, not a newcomer at its address.
bool sameObject(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b)
{
    return !a.expired() && !a.owner_before(b) && !b.owner_before(a);
}

} // namespace

MediatorMap::MediatorMap(Injector& injector) : injector_(injector) {}

MediatorMap::~MediatorMap()
{
    for (auto& [view, entry] : mediators_) {
        entry.mediator->dropListeners();
    }
}

void MediatorMap::addMapping(std::type_index key, const std::string& viewName, const std::string& mediatorName,
                             std::function<std::shared_ptr<Mediator>()> factory)
{
    if (auto it = mappings_.find(key); it != mappings_.end()) {
        throw FrameworkError("MediatorMap: " + viewName + " is already mapped to " + it->second.mediatorName);
    }
    mappings_.emplace(key, Mapping{mediatorName, std::move(factory)});

    // Views of the class already on the stage: a snapshot, since each
    // onRegister may add or remove views.
    dropOrphans();
    std::vector<StagedView> waiting;
    for (auto it = staged_.begin(); it != staged_.end();) {
        if (it->token.expired()) {
            stagedIndex_.erase(it->view);
            it = staged_.erase(it);
            continue;
        }
        const EventDispatcher& view = *it->view;
        if (std::type_index(typeid(view)) == key) {
            waiting.push_back(*it);
        }
        ++it;
    }
    for (const auto& staged : waiting) {
        auto it = stagedIndex_.find(staged.view);
        auto mapping = mappings_.find(key);
        if (it == stagedIndex_.end() || !sameObject(it->second->token, staged.token) || mapping == mappings_.end()) {
            continue;
        }
        Mapping copy = mapping->second;
        createMediator(*staged.view, copy);
    }
}

Mediator* MediatorMap::mediatorOf(const EventDispatcher& view)
{
    dropOrphans();
    auto it = mediators_.find(&view);
    return it == mediators_.end() ? nullptr : it->second.mediator.get();
}

std::size_t MediatorMap::numMediators()
{
    dropOrphans();
    return mediators_.size();
}

void MediatorMap::handleViewAdded(EventDispatcher& view)
{
    dropOrphans();
    remember(view);
    auto it = mappings_.find(typeid(view));
    if (it == mappings_.end()) {
        return;
    }
    // Copied: onRegister may unmap the class.
    Mapping copy = it->second;
    createMediator(view, copy);
}

void MediatorMap::handleViewRemoved(EventDispatcher& view)
{
    forget(view);
    removeMediator(view);
}

void MediatorMap::createMediator(EventDispatcher& view, const Mapping& mapping)
{
    if (auto it = mediators_.find(&view); it != mediators_.end()) {
        if (!it->second.viewToken.expired()) {
            return;
        }
        it->second.mediator->dropListeners();
        mediators_.erase(it);
    }
    std::shared_ptr<Mediator> mediator = mapping.factory();
    mediator->attachView(view);
    injector_.injectInto(*mediator);
    // In the map before onRegister, so that a removal from inside finds it.
    mediators_.emplace(&view, Entry{mediator, view.lifetimeToken()});
    mediator->onRegister();
}

void MediatorMap::removeMediator(const EventDispatcher& view)
{
    auto it = mediators_.find(&view);
    if (it == mediators_.end()) {
        return;
    }
    // Out of the map first: a removal from inside onRemove finds nothing.
    std::shared_ptr<Mediator> mediator = std::move(it->second.mediator);
    mediators_.erase(it);
    mediator->dropListeners();
    mediator->onRemove();
}

void MediatorMap::dropOrphans()
{
    // A view destroyed without leaving the stage first breaks the tree's
    // promise; its mediator must not live on with a dangling view.
    for (auto it = mediators_.begin(); it != mediators_.end();) {
        if (it->second.viewToken.expired()) {
            std::shared_ptr<Mediator> mediator = std::move(it->second.mediator);
            const Mediator& orphan = *mediator;
            DebugConsole::line("MediatorMap: a view was destroyed on the stage; its " + typeName(typeid(orphan)) +
                               " is dropped without onRemove");
            it = mediators_.erase(it);
            mediator->dropListeners();
        } else {
            ++it;
        }
    }
}

void MediatorMap::remember(EventDispatcher& view)
{
    forget(view);
    staged_.push_back(StagedView{&view, view.lifetimeToken()});
    stagedIndex_[&view] = std::prev(staged_.end());
}

void MediatorMap::forget(const EventDispatcher& view)
{
    if (auto it = stagedIndex_.find(&view); it != stagedIndex_.end()) {
        staged_.erase(it->second);
        stagedIndex_.erase(it);
    }
}

} // namespace kwibo::platform
