#include "app/view/results/ResultsMediator.h"

#include "app/model/children/ChildrenModel.h"
#include "platform/assets/AssetManager.h"
#include "platform/debug/DebugConsole.h"

namespace kwibo {

void ResultsMediator::onRegister()
{
    addViewListener(view().signalInitComplete, this, &ResultsMediator::handleInitComplete);
    view().init({platform::AssetManager::scaledFolder(FOLDER)});
}

void ResultsMediator::handleInitComplete()
{
    // The request below asks about the category selected at this moment.
    _category = childrenModel->selectedCategory();
    _childID = childrenModel->activeChildID();
    view().updateCategorie(_category);
    addContextListener(EventConstants::REQUEST_RESULTS_SUCCESS, this, &ResultsMediator::handleResultsSuccess);
    startRequest(EventConstants::REQUEST_RESULTS, EventConstants::REQUEST_RESULTS_FAILED);
}

void ResultsMediator::handleResultsSuccess(VanillaEvent&)
{
    if (!_category || !_category->results) {
        // Another category's results: this screen's are still on their way.
        platform::DebugConsole::line("ResultsMediator: results arrived for another category; still waiting");
        return;
    }
    view().hideLoader();
    view().updateResults(*_category->results);
}

} // namespace kwibo
