#pragma once

#include "platform/events/EventDispatcher.h"
#include "platform/framework/Context.h"
#include "platform/framework/MediatorMap.h"
#include "platform/framework/ViewTree.h"

#include <functional>

namespace kwibo::platform {
class Runtime;
} // namespace kwibo::platform

namespace kwibo {

// The app's wiring: the runtime's services (store, analytics, clocks, HTTP
// client, decoder and encoder, sounds, web views), the four models, the web
// service with its parser, the screens' mediators and the request commands.
// Its bus is the one on which mediators, the web service and the root view
// talk. The runtime must outlive the context.
class AppContext : public platform::Context {
public:
    // Pairs views with their mediators. The views lie in a layer above this
    // one, so the root view hands their pairs in (AppScreens::mapMediators).
    using ViewMapping = std::function<void(platform::MediatorMap&)>;

    // Without a mapping the core stands alone, driven by bus events.
    AppContext(platform::EventDispatcher& contextView, platform::ViewTree& viewTree, platform::Runtime& runtime,
               ViewMapping mapViews = {}, bool autoStartup = true);

protected:
    void startup() override;

private:
    platform::Runtime& _runtime;
    ViewMapping _mapViews;
};

} // namespace kwibo
