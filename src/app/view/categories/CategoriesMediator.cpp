#include "app/view/categories/CategoriesMediator.h"

#include "app/model/children/ChildrenModel.h"
#include "platform/assets/AssetManager.h"
#include "platform/debug/DebugConsole.h"

namespace kwibo {

void CategoriesMediator::onRegister()
{
    addViewListener(view().signalResults, this, &CategoriesMediator::handleResults);
    addViewListener(view().signalInitComplete, this, &CategoriesMediator::handleInitComplete);
    view().init({platform::AssetManager::scaledFolder(FOLDER)});
}

void CategoriesMediator::handleInitComplete()
{
    // The request below asks about the active child of this moment.
    _childID = childrenModel->activeChildID();
    addContextListener(EventConstants::REQUEST_CATEGORIES_SUCCESS, this, &CategoriesMediator::handleCategoriesSuccess);
    startRequest(EventConstants::REQUEST_CATEGORIES, EventConstants::REQUEST_CATEGORIES_FAILED);
}

void CategoriesMediator::handleCategoriesSuccess(VanillaEvent&)
{
    auto child = childrenModel->getChildByID(_childID);
    if (!child || !child->categories) {
        // Another child's categories: this screen's are still on their way.
        platform::DebugConsole::line("CategoriesMediator: categories arrived for another child; still waiting");
        return;
    }
    view().hideLoader();
    view().updateCategories(std::move(child));
}

void CategoriesMediator::handleResults(int categoryID)
{
    const auto& shown = view().child();
    auto child = shown ? childrenModel->getChildByID(shown->id) : nullptr;
    auto category = child ? child->getCategorieByID(categoryID) : nullptr;
    if (!category) {
        // The children list came anew since the screen was filled and no
        // longer holds this category: there is nothing to show results of.
        platform::DebugConsole::line("CategoriesMediator: the tapped category is no longer loaded; tap dropped");
        return;
    }
    childrenModel->setSelectedCategory(std::move(category));
    dispatch(VanillaEvent(
        EventConstants::CHANGE_SCREEN,
        std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_RESULTS, .data = std::move(child)})));
}

} // namespace kwibo
