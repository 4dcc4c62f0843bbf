#pragma once

#include "platform/events/EventDispatcher.h"
#include "platform/framework/Context.h"
#include "platform/framework/MediatorMap.h"
#include "platform/framework/ViewTree.h"

#include <functional>
#include <memory>

namespace kwibo::platform {
class Runtime;
} // namespace kwibo::platform

namespace kwibo {

class FileCache;
class Globals;

// The app's wiring: the runtime's services (store, analytics, clocks, HTTP
// client, decoder and encoder, sounds, web views) and start options, the
// reply and avatar cache and the locale table it owns, the four models, the
// web service with its parser, the screens' mediators and the request
// commands. Its bus is the one on which mediators, the web service and the
// root view talk. The runtime must outlive the context.
//
// The cache and the locale table exist from construction on, so the root
// view can lend the cache before the start-up runs; a new context starts
// both afresh (the cache works out its folder again, the table is empty).
class AppContext : public platform::Context {
public:
    // Pairs views with their mediators. The views lie in a layer above this
    // one, so the root view hands their pairs in (AppScreens::mapMediators).
    using ViewMapping = std::function<void(platform::MediatorMap&)>;

    // Without a mapping the core stands alone, driven by bus events.
    AppContext(platform::EventDispatcher& contextView, platform::ViewTree& viewTree, platform::Runtime& runtime,
               ViewMapping mapViews = {}, bool autoStartup = true);

    FileCache& fileCache() { return *_fileCache; }
    Globals& locale() { return *_locale; }

protected:
    void startup() override;

private:
    platform::Runtime& _runtime;
    ViewMapping _mapViews;
    // Shared with the injector: whoever took one keeps it while it needs it.
    std::shared_ptr<FileCache> _fileCache;
    std::shared_ptr<Globals> _locale;
};

} // namespace kwibo
