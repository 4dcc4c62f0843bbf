#pragma once

#include "platform/events/EventDispatcher.h"
#include "platform/framework/Context.h"
#include "platform/framework/ViewTree.h"

namespace kwibo {

// The app's wiring: the four models, the web service with its parser, the
// screens' mediators and the request commands. Its bus is the one on which
// mediators, the web service and the root view talk.
class AppContext : public platform::Context {
public:
    AppContext(platform::EventDispatcher& contextView, platform::ViewTree& viewTree, bool autoStartup = true);

protected:
    void startup() override;
};

} // namespace kwibo
