/*
 * Connects the side menu's view to the rest of the app: the view's signals become context events,
 * and the answers to those events come back as calls on the view. Most rows close the menu and
 * then ask for a screen through closeAndShow(), while a child's row asks for the screen alone.
 * Logging out spans several events: handleLogout() shows the loader and listens for the answer,
 * and the answer's handler stops listening and hides the loader. Status 2 in a failed result leads
 * to the login screen, but only after the alert has closed, with _loginAfterAlert carrying that
 * between the two.
 */
#include "app/view/sidemenu/SideMenuMediator.h"

#include "app/Loc.h"
#include "app/events/VanillaEvent.h"
#include "app/model/children/ChildrenModel.h"
#include "app/model/constants/EventConstants.h"
#include "app/model/constants/ScreenConstants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/model/service/WebServiceResultVO.h"
#include "app/view/locale/LocaleKeyConstants.h"
#include "app/view/utils/Utils.h"
#include "platform/assets/AssetManager.h"
#include "platform/debug/DebugConsole.h"
#include "platform/framework/Injector.h"
#include "platform/store/EncryptedStore.h"

#include <string>
#include <utility>

namespace kwibo {

using Key = LocaleKeyConstants;
using Screens = ScreenConstants;

namespace {

// A screen the menu opens beside the children: back to where the parent
// was, no side-menu, reward or tips buttons.
std::shared_ptr<ScreenVO> menuScreen(const char* id, const char* titleKey)
{
    // The title is looked up at each tap, not kept from an earlier one.
    return std::make_shared<ScreenVO>(ScreenVO{
        .id = id, .data = Loc(titleKey), .sideMenuEnabled = false, .rewardEnabled = false, .tipsEnabled = false});
}

} // namespace

void SideMenuMediator::injectDependencies(platform::Injector& injector)
{
    injector.inject(childrenModel);
    injector.inject(store);
}

void SideMenuMediator::onRegister()
{
    addViewListener(view().signalReturnOverlayHit, this, &SideMenuMediator::handleReturnOverlayHit);
    addViewListener(view().signalChildSelected, this, &SideMenuMediator::handleChildSelected);
    addViewListener(view().signalAddChild, this, &SideMenuMediator::handleAddChild);
    addViewListener(view().signalMySubscriptions, this, &SideMenuMediator::handleMySubscriptions);
    addViewListener(view().signalSettings, this, &SideMenuMediator::handleSettings);
    addViewListener(view().signalAboutKwibo, this, &SideMenuMediator::handleAboutKwibo);
    addViewListener(view().signalLogout, this, &SideMenuMediator::handleLogout);
    addViewListener(view().signalAlertHideComplete, this, &SideMenuMediator::handleAlertHideComplete);

    addContextListener(EventConstants::REQUEST_CHILDREN_SUCCESS, this, &SideMenuMediator::handleChildrenSuccess);
    addContextListener(EventConstants::REQUEST_CHILDREN_FAILED, this, &SideMenuMediator::handleChildrenFailed);
    addContextListener(EventConstants::LANGUAGE_RELOADED, this, &SideMenuMediator::handleLanguageReloaded);

    // Comes after the listeners, so a signal raised while the view sets itself up is already
    // heard.
    view().init({platform::AssetManager::scaledFolder(SideMenuView::FOLDER)});
}

void SideMenuMediator::handleReturnOverlayHit()
{
    // Without an active child there is no screen to return to.
    if (childrenModel->getActiveChild()) {
        dispatch(VanillaEvent(EventConstants::TOGGLE_SIDE_MENU, false));
    }
}

void SideMenuMediator::handleChildSelected(int childID)
{
    auto child = childrenModel->getChildByID(childID);
    // The row carries only an id, and the model may no longer hold a child with it.
    if (!child) {
        platform::DebugConsole::line("SideMenuMediator: no loaded child " + std::to_string(childID) + "; ignored");
        return;
    }
    // By id, as a launch link asks: the navigator makes the child active,
    // puts it into the request and closes the menu only once the presenter
    // takes the request. One refused during a transition leaves the child
    // and the open menu as they were, for another tap.
    dispatch(
        VanillaEvent(EventConstants::CHANGE_SCREEN,
                     std::make_shared<ScreenVO>(ScreenVO{
                         .id = Screens::SCREEN_METER, .data = child->id, .backEnabled = false, .firstInStack = true})));
}

void SideMenuMediator::handleAddChild()
{
    closeAndShow(menuScreen(Screens::SCREEN_ADD_CHILD, Key::MY_CHILDREN));
}

void SideMenuMediator::handleMySubscriptions()
{
    closeAndShow(menuScreen(Screens::SCREEN_MY_SUBSCRIPTIONS, Key::MY_SUBSCRIPTIONS));
}

void SideMenuMediator::handleSettings()
{
    closeAndShow(menuScreen(Screens::SCREEN_SETTINGS, Key::SETTINGS));
}

void SideMenuMediator::handleAboutKwibo()
{
    closeAndShow(menuScreen(Screens::SCREEN_EXPLANATION, Key::ABOUT_KWIBO));
}

void SideMenuMediator::handleLogout()
{
    view().showLoader();
    // Added before the dispatch, so an answer that arrives during it is not missed. They stay only
    // until that answer, so this menu reacts just to a logout it started itself.
    addContextListener(EventConstants::LOGOUT_SUCCESS, this, &SideMenuMediator::handleLogoutSuccess);
    addContextListener(EventConstants::LOGOUT_FAILED, this, &SideMenuMediator::handleLogoutFailed);
    dispatch(VanillaEvent(EventConstants::LOGOUT));
}

void SideMenuMediator::handleLogoutSuccess(VanillaEvent&)
{
    // Either answer removes both listeners; a leftover one would be there when the next logout
    // adds its own.
    stopListeningForLogout();
    view().hideLoader();
    endSession();
    showLoginScreen();
}

void SideMenuMediator::handleLogoutFailed(VanillaEvent& event)
{
    stopListeningForLogout();
    view().hideLoader();
    auto result = event.result();
    // With any other status the session stays as it is and the parent only sees the alert. With
    // status 2 the data is cleared here, showFailure() sets the flag, and the login screen follows
    // once the alert is hidden.
    if (result && result->status == 2) {
        // The server had already ended the session: the parent still asked
        // to log out, so this is a logout like any other.
        endSession();
    }
    showFailure(result);
}

void SideMenuMediator::stopListeningForLogout()
{
    removeContextListener(EventConstants::LOGOUT_SUCCESS, this, &SideMenuMediator::handleLogoutSuccess);
    removeContextListener(EventConstants::LOGOUT_FAILED, this, &SideMenuMediator::handleLogoutFailed);
}

void SideMenuMediator::endSession()
{
    // Written to the store, unlike the model values reset below.
    Utils::saveEncryptedBoolean(*store, StoreKeyConstants::EXPLICIT_LOGOUT, true);
    childrenModel->setChildren(std::nullopt);
    childrenModel->setActiveChildID(0);
    childrenModel->setSelectedCategory(nullptr);
    childrenModel->setSelectedResult(nullptr);
    // The view gets its empty list directly, so the old rows do not stay on show behind an alert.
    view().updateChildren({}, nullptr);
}

void SideMenuMediator::handleLanguageReloaded(VanillaEvent&)
{
    view().updateLanguages();
}

void SideMenuMediator::handleChildrenSuccess(VanillaEvent&)
{
    const auto& children = childrenModel->children();
    // The model's list is optional: when it has none, the view is given an empty list, which takes
    // its rows away.
    view().updateChildren(children ? *children : ChildList{}, childrenModel->getActiveChild());
}

void SideMenuMediator::handleChildrenFailed(VanillaEvent& event)
{
    // The rows already shown are left as they are.
    showFailure(event.result());
}

void SideMenuMediator::showFailure(const std::shared_ptr<WebServiceResultVO>& result)
{
    // A failure without a text of its own reads as a failed transfer.
    std::string message = result && result->message ? *result->message : Loc(Key::WEBSERVICE_FAILED);
    if (result && result->status == 2) {
        // Set before the alert is shown, so it is in place whenever the alert reports that it has
        // closed.
        _loginAfterAlert = true;
    }
    view().showAlert(message);
}

void SideMenuMediator::handleAlertHideComplete()
{
    // Reads and clears the flag in one step: a later alert about some other failure must not open
    // the login screen when it closes.
    if (std::exchange(_loginAfterAlert, false)) {
        showLoginScreen();
    }
}

void SideMenuMediator::closeAndShow(std::shared_ptr<ScreenVO> screenVO)
{
    // The menu is told to close before the new screen is requested. Unlike handleChildSelected(),
    // this does not wait for the request to be taken.
    dispatch(VanillaEvent(EventConstants::TOGGLE_SIDE_MENU, false));
    dispatch(VanillaEvent(EventConstants::CHANGE_SCREEN, std::move(screenVO)));
}

void SideMenuMediator::showLoginScreen()
{
    // Shared by a successful logout, which comes here at once, and by a status 2 failure, which
    // comes here after its alert.
    closeAndShow(std::make_shared<ScreenVO>(ScreenVO::loginRoot(std::string(Screens::SCREEN_LOGIN))));
}

} // namespace kwibo
