#pragma once

#include "platform/events/EventDispatcher.h"
#include "platform/framework/Context.h"
#include "platform/framework/ViewTree.h"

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
    AppContext(platform::EventDispatcher& contextView, platform::ViewTree& viewTree, platform::Runtime& runtime,
               bool autoStartup = true);

protected:
    void startup() override;

private:
    platform::Runtime& _runtime;
};

} // namespace kwibo
