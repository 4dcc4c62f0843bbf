#pragma once

#include "platform/framework/FrameworkError.h"
#include "platform/framework/Mediator.h"
#include "platform/framework/TypeName.h"

#include <concepts>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace kwibo::platform {

class EventDispatcher;
class Injector;

// Exact view class to mediator class, for views on the stage under the
// context view.
//
// - A view of a mapped class entering the stage gets its mediator at once,
//   inside the add: view set, injected, onRegister. A subclass of a mapped
//   class gets none unless it is mapped itself.
// - A view leaving the stage loses its mediator at once: listeners dropped,
//   onRemove, mediator dropped. Entering again gives a new mediator; so does
//   a move that the tree reports as a removal and an add.
// - mapView for a class whose views are already on the stage mediates them
//   at once, containers first. The map knows of the views added since the
//   context was made: views already on the stage before that are not seen
//   until they enter the stage again.
// - Mapping a view class twice throws a FrameworkError.
//
// The context forwards the tree's reports for the views under its context
// view, after its own startup, so a mapping made in startup is in place for
// every view that enters with the context view or later.
class MediatorMap {
public:
    explicit MediatorMap(Injector& injector);
    MediatorMap(const MediatorMap&) = delete;
    MediatorMap& operator=(const MediatorMap&) = delete;
    // Drops the mediators left without running onRemove: their views may be
    // gone already (the context goes with the app).
    ~MediatorMap();

    template <typename V, typename M>
    requires std::derived_from<V, EventDispatcher> && std::derived_from<M, Mediator> && std::default_initializable<M> &&
        std::derived_from<V, typename M::ViewType>
    void mapView()
    {
        addMapping(typeid(V), typeName<V>(), typeName<M>(),
                   [] { return std::shared_ptr<Mediator>(std::make_shared<M>()); });
    }

    // Mediators already made for the class stay until their views leave.
    template <typename V> bool unmapView() { return mappings_.erase(typeid(V)) > 0; }
    template <typename V> bool hasMapping() const { return mappings_.contains(typeid(V)); }

    // The live mediator of view, or null.
    Mediator* mediatorOf(const EventDispatcher& view);
    std::size_t numMediators();

private:
    friend class Context;

    struct Mapping {
        std::string mediatorName;
        std::function<std::shared_ptr<Mediator>()> factory;
    };
    struct Entry {
        std::shared_ptr<Mediator> mediator;
        std::weak_ptr<void> viewToken;
    };
    struct StagedView {
        EventDispatcher* view;
        std::weak_ptr<void> token;
    };

    void addMapping(std::type_index key, const std::string& viewName, const std::string& mediatorName,
                    std::function<std::shared_ptr<Mediator>()> factory);
    // A view that entered the stage under the context view.
    void handleViewAdded(EventDispatcher& view);
    void handleViewRemoved(EventDispatcher& view);
    void createMediator(EventDispatcher& view, const Mapping& mapping);
    void removeMediator(const EventDispatcher& view);
    void dropOrphans();
    void remember(EventDispatcher& view);
    void forget(const EventDispatcher& view);

    Injector& injector_;
    std::unordered_map<std::type_index, Mapping> mappings_;
    std::unordered_map<const EventDispatcher*, Entry> mediators_;
    // The views on the stage under the context view, in the order they came,
    // for mappings made after their views were added.
    std::list<StagedView> staged_;
    std::unordered_map<const EventDispatcher*, std::list<StagedView>::iterator> stagedIndex_;
};

} // namespace kwibo::platform
