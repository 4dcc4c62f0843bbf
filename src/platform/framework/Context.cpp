#include "platform/framework/Context.h"

#include "platform/framework/ViewTree.h"

namespace kwibo::platform {

Context::Context(EventDispatcher& contextView, ViewTree& viewTree, bool autoStartup)
    : contextView_(contextView), viewTree_(viewTree), autoStartup_(autoStartup), injector_(eventDispatcher_),
      commandMap_(eventDispatcher_, injector_), mediatorMap_(injector_)
{
    viewAdded_ = viewTree_.viewAddedToStage.add(this, &Context::handleViewAdded);
    viewRemoved_ = viewTree_.viewRemovedFromStage.add(this, &Context::handleViewRemoved);
}

Context::~Context() = default;

void Context::start()
{
    if (started_) {
        return;
    }
    // Set first: views that startup itself adds must not start it again.
    started_ = true;
    startup();
}

void Context::startup()
{
    startupComplete.dispatch();
    eventDispatcher_.dispatchEvent(Event(STARTUP_COMPLETE));
}

void Context::startIfOnStage()
{
    if (autoStartup_ && viewTree_.isOnStage(contextView_)) {
        start();
    }
}

void Context::handleViewAdded(EventDispatcher& view)
{
    if (!viewTree_.isWithin(view, contextView_)) {
        return;
    }
    // Start before the map sees the view: the context view's own add (and
    // everything added with it) meets the mappings already in place.
    if (autoStartup_ && !started_) {
        start();
    }
    mediatorMap_.handleViewAdded(view);
}

void Context::handleViewRemoved(EventDispatcher& view)
{
    mediatorMap_.handleViewRemoved(view);
}

} // namespace kwibo::platform
