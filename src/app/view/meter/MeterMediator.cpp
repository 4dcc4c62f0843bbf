/*
 * Ties one meter screen to the child that was active when it registered. onRegister stores that
 * id, and both later steps, filling the built view and opening the categories, get their child
 * from ownActiveChild, which compares the stored id with the model's current one. A switch of
 * child in between therefore yields no child instead of another child's data.
 */
#include "app/view/meter/MeterMediator.h"

#include "app/events/VanillaEvent.h"
#include "app/model/account/AccountModel.h"
#include "app/model/children/ChildrenModel.h"
#include "app/model/constants/EventConstants.h"
#include "app/model/constants/ScreenConstants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/nativeExtensions/PushNotification.h"
#include "app/nativeExtensions/PushSubscription.h"
#include "app/view/utils/Utils.h"
#include "platform/debug/DebugConsole.h"
#include "platform/framework/Injector.h"
#include "platform/store/EncryptedStore.h"

#include <string>

namespace kwibo {

void MeterMediator::injectDependencies(platform::Injector& injector)
{
    injector.inject(accountModel);
    injector.inject(childrenModel);
    injector.inject(store);
}

void MeterMediator::onRegister()
{
    // Whoever asked for this screen made its child active first.
    _childID = childrenModel->activeChildID();

    // The listeners are in place before init starts the build, so a completion signal sent within
    // that call still reaches handleInitComplete.
    addViewListener(view().signalResults, this, &MeterMediator::handleShowResults);
    addViewListener(view().signalInitComplete, this, &MeterMediator::handleInitComplete);
    addContextListener(EventConstants::BACK_SCREEN, this, &MeterMediator::handleChangeScreen);

    // The side menu hears the outcome; a cached reply comes within this call.
    dispatch(VanillaEvent(EventConstants::REQUEST_CHILDREN));
    if (childrenModel->activeChildID() == 0) {
        dispatch(VanillaEvent(EventConstants::TOGGLE_SIDE_MENU, true));
    }
    view().init({MeterView::METER_FOLDER, MeterView::SOUNDS_FOLDER});
    registerPush();
}

void MeterMediator::onRemove()
{
    removeViewListener(view().signalResults, this, &MeterMediator::handleShowResults);
}

std::shared_ptr<ChildVO> MeterMediator::ownActiveChild() const
{
    const auto active = childrenModel->activeChildID();
    // With _childID 7, an active 7 passes while 0 or 9 gives null. Zero needs its own test: a
    // screen made without a child holds 0, which would otherwise equal "none active".
    if (active == 0 || active != _childID) {
        return nullptr;
    }
    return childrenModel->getActiveChild();
}

void MeterMediator::handleInitComplete()
{
    removeViewListener(view().signalInitComplete, this, &MeterMediator::handleInitComplete);
    if (auto child = ownActiveChild()) {
        view().updateChild(child);
    } else if (childrenModel->activeChildID() != _childID) {
        // Only differing ids get here. On a screen made without a child and still without one,
        // both are 0, and nothing is logged.
        platform::DebugConsole::line("MeterMediator: another child became active before the screen was built; "
                                     "it stays empty");
    }
}

void MeterMediator::handleShowResults()
{
    auto child = ownActiveChild();
    if (!child) {
        return;
    }
    // The child itself travels as the screen's data, not its id, so NavigatorMediator passes the
    // request on without a lookup or a change of the active child.
    dispatch(
        VanillaEvent(EventConstants::CHANGE_SCREEN,
                     std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_CATEGORIES, .data = child})));
}

void MeterMediator::handleChangeScreen(VanillaEvent&)
{
    if (childrenModel->activeChildID() == 0) {
        dispatch(VanillaEvent(EventConstants::TOGGLE_SIDE_MENU, true));
    }
}

void MeterMediator::registerPush()
{
    const auto& account = accountModel->account();
    const std::int32_t accountID = account ? account->id : 0;
    auto& push = PushNotification::getInstance();
    // Every new meter screen asks again until the device reports the
    // channel; never while the parent has switched push messages off.
    if (PushSubscription::isSubscribed(push, accountID) ||
        Utils::loadEncryptedBoolean(*store, StoreKeyConstants::DISABLE_PUSH_FORCED)) {
        return;
    }
    PushSubscription::registerAccount(push, *store, accountID);
}

} // namespace kwibo
