/*
 * Carries navigation requests between the bus and the presenter. A screen change that names a
 * child by its number is first resolved against the loaded children, so that the presenter gets
 * the child object; other requests go through unchanged. The view's signals take the opposite way
 * and come out as bus events, which lets other mediators react to them as well.
 */
#include "app/view/navigator/NavigatorMediator.h"

#include "app/Loc.h"
#include "app/events/VanillaEvent.h"
#include "app/model/children/ChildrenModel.h"
#include "app/model/constants/EventConstants.h"
#include "app/model/constants/ScreenConstants.h"
#include "app/view/locale/LocaleKeyConstants.h"
#include "platform/debug/DebugConsole.h"
#include "platform/framework/Injector.h"

#include <string>
#include <variant>

namespace kwibo {

void NavigatorMediator::injectDependencies(platform::Injector& injector)
{
    injector.inject(childrenModel);
}

void NavigatorMediator::onRegister()
{
    addContextListener(EventConstants::CHANGE_SCREEN, this, &NavigatorMediator::handleChangeScreen);
    addContextListener(EventConstants::BACK_SCREEN, this, &NavigatorMediator::handleBackScreen);
    addViewListener(view().signalBack, this, &NavigatorMediator::handleBack);
    addViewListener(view().signalToggleSideMenu, this, &NavigatorMediator::handleToggleSideMenu);
    addViewListener(view().signalReward, this, &NavigatorMediator::handleReward);
}

void NavigatorMediator::handleChangeScreen(VanillaEvent& event)
{
    auto screenVO = event.screenVO();
    if (!screenVO) {
        platform::DebugConsole::line("NavigatorMediator: \"CHANGE_SCREEN\" without a screen; dropped");
        return;
    }
    if (const auto* childID = std::get_if<std::int32_t>(&screenVO->data)) {
        // A launch link's child: only a child of the loaded list, never onto
        // the login screen.
        auto child = childrenModel->getChildByID(*childID);
        if (screenVO->id == ScreenConstants::SCREEN_LOGIN || !child) {
            platform::DebugConsole::line("NavigatorMediator: no loaded child " + std::to_string(*childID) + " for " +
                                         screenVO->id + "; dropped");
            return;
        }
        // The child becomes active only when the screen will be shown for
        // it: a refused request leaves the child, the bar and the side menu
        // as they were.
        if (view().canShowScreen(*screenVO)) {
            // All three steps come before showScreen below, so the new screen is built with its
            // child already active and finds the object, not the number, in its data.
            childrenModel->setActiveChildID(child->id);
            screenVO->data = child;
            dispatch(VanillaEvent(EventConstants::TOGGLE_SIDE_MENU, false));
        }
    }
    view().showScreen(screenVO);
}

void NavigatorMediator::handleBackScreen(VanillaEvent&)
{
    view().showPreviousScreen();
}

void NavigatorMediator::handleBack()
{
    // The previous screen is not shown from here: the event returns through handleBackScreen, and
    // listeners such as the meter's mediator hear it on the way.
    dispatch(VanillaEvent(EventConstants::BACK_SCREEN));
}

void NavigatorMediator::handleToggleSideMenu()
{
    // Without an active child the tap does nothing, so this button cannot toggle the side menu
    // until a child has been chosen.
    if (childrenModel->getActiveChild()) {
        dispatch(VanillaEvent(EventConstants::TOGGLE_SIDE_MENU));
    }
}

void NavigatorMediator::handleReward()
{
    // The title is a string, so the bar shows it in capitals and drops the child's picture. The
    // reward view is hidden on the screen it leads to.
    dispatch(VanillaEvent(EventConstants::CHANGE_SCREEN,
                          std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_COUPON_CREATE,
                                                              .data = Loc(LocaleKeyConstants::COUPON_TITLE),
                                                              .rewardEnabled = false})));
}

} // namespace kwibo
