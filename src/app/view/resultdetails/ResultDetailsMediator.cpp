/*
 * Builds the details view and hands it the selected result once it reports that it is complete.
 * The listener is added before init, so a build that finishes at once is still heard, and it
 * removes itself when called.
 */
#include "app/view/resultdetails/ResultDetailsMediator.h"

#include "app/model/children/ChildrenModel.h"
#include "app/model/children/ResultVO.h"
#include "platform/framework/Injector.h"

#include <string>

namespace kwibo {

void ResultDetailsMediator::injectDependencies(platform::Injector& injector)
{
    injector.inject(childrenModel);
}

void ResultDetailsMediator::onRegister()
{
    addViewListener(view().signalInitComplete, this, &ResultDetailsMediator::handleInitComplete);
    view().init();
}

void ResultDetailsMediator::handleInitComplete()
{
    removeViewListener(view().signalInitComplete, this, &ResultDetailsMediator::handleInitComplete);
    // Nothing selects a result yet; with none there is nothing to load.
    if (const auto& result = childrenModel->selectedResult()) {
        view().loadDetails(std::to_string(childrenModel->activeChildID()), result->id);
    }
}

} // namespace kwibo
