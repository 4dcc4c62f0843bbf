#include "app/view/coupon/CouponCreateMediator.h"

#include "app/Loc.h"
#include "app/events/VanillaEvent.h"
#include "app/model/children/ChildrenModel.h"
#include "app/model/constants/EventConstants.h"
#include "app/model/constants/GAConstants.h"
#include "app/model/constants/ReviewConstants.h"
#include "app/model/constants/ScreenConstants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/model/reward/RewardModel.h"
#include "app/view/general/ScreenPresenter.h"
#include "app/view/locale/LocaleKeyConstants.h"
#include "app/view/utils/Utils.h"
#include "platform/analytics/AnalyticsTracker.h"
#include "platform/assets/AssetManager.h"
#include "platform/debug/DebugConsole.h"
#include "platform/device/SystemBrowser.h"
#include "platform/framework/Injector.h"
#include "platform/store/EncryptedStore.h"

#include <utility>

namespace kwibo {

namespace {

using Key = LocaleKeyConstants;

// A reply of this status sends the parent back to the login screen.
constexpr std::int32_t kStatusLoggedOut = 2;

} // namespace

void CouponCreateMediator::injectDependencies(platform::Injector& injector)
{
    injector.inject(childrenModel);
    injector.inject(rewardModel);
    injector.inject(analytics);
    injector.inject(store);
    injector.inject(browser);
}

void CouponCreateMediator::onRegister()
{
    // The bar's reward button opens the screen for the active child.
    _child = childrenModel ? childrenModel->getActiveChild() : nullptr;
    addViewListener(view().signalSendReward, this, &CouponCreateMediator::handleSendReward);
    // The view builds once, so this runs once.
    addViewListener(view().signalInitComplete, this, &CouponCreateMediator::handleInitComplete);
    view().init({platform::AssetManager::scaledFolder(CouponCreateView::FOLDER)});
}

void CouponCreateMediator::handleInitComplete()
{
    view().updateChildName(childName());
}

std::string CouponCreateMediator::childName() const
{
    if (!_child) {
        return {};
    }
    // The list may have come anew since: its entry for the same child.
    const auto now = childrenModel->getChildByID(_child->id);
    return (now ? now : _child)->firstname.value_or("");
}

bool CouponCreateMediator::isOwnOutcome() const
{
    if (!_awaitingReply) {
        return false;
    }
    if (!_coupon || rewardModel->answered() != _coupon) {
        platform::DebugConsole::line("CouponCreateMediator: the outcome of another coupon; not this screen's");
        return false;
    }
    return true;
}

void CouponCreateMediator::handleSendReward(std::shared_ptr<RewardVO> reward)
{
    if (_awaitingReply || _sent || !reward) {
        platform::DebugConsole::line(_sent ? "CouponCreateMediator: the coupon was sent already; not sent again"
                                           : "CouponCreateMediator: a coupon is on its way; not sent twice");
        return;
    }
    view().showLoader();
    // Before the request: a reply can come within it.
    addContextListener(EventConstants::SUBMIT_REWARD_SUCCESS, this, &CouponCreateMediator::handleSubmitRewardSuccess);
    addContextListener(EventConstants::SUBMIT_REWARD_FAILED, this, &CouponCreateMediator::handleSubmitRewardFailed);
    if (_child) {
        reward->childID = _child->id;
    }
    _coupon = reward;
    rewardModel->setReward(std::move(reward));
    _awaitingReply = true;
    dispatch(VanillaEvent(EventConstants::SUBMIT_REWARD));
}

void CouponCreateMediator::handleSubmitRewardSuccess(VanillaEvent&)
{
    if (!isOwnOutcome()) {
        return;
    }
    _awaitingReply = false;
    _sent = true;
    trackRewardSent();
    view().hideLoader();
    view().showAlert(Loc(Key::COUPON_SENT) + " " + childName());
    view().signalAlertHideComplete.addOnce(*this, [this] {
        if (!isRemoved()) {
            handleAlertHideComplete();
        }
    });
}

void CouponCreateMediator::trackRewardSent()
{
    if (!platform::AnalyticsTracker::isSupported()) {
        return;
    }
    const auto& coupon = _coupon;
    const ScreenPresenter* presenter = view().presenter();
    const std::string label = coupon ? coupon->themeID.value_or("") + "_" + coupon->rewardText.value_or("") : "_";
    analytics->trackEvent(presenter ? presenter->stackString() : GAConstants::PREFIX, GAConstants::EVT_REWARD_SENT,
                          label);
}

void CouponCreateMediator::handleAlertHideComplete()
{
    if (Utils::loadEncryptedBoolean(*store, StoreKeyConstants::RATING)) {
        dispatch(VanillaEvent(EventConstants::BACK_SCREEN));
        return;
    }
    view().signalRatingHideComplete.addOnce(*this, [this] {
        if (!isRemoved()) {
            handleRatingHideComplete();
        }
    });
    view().showRating();
}

void CouponCreateMediator::handleRatingHideComplete()
{
    if (view().isRating) {
        Utils::saveEncryptedBoolean(*store, StoreKeyConstants::RATING, true);
        openStorePage();
    } else if (view().isNeverShowAgain) {
        Utils::saveEncryptedBoolean(*store, StoreKeyConstants::RATING, true);
    }
    // Later stores nothing: the question comes again after the next coupon.
    dispatch(VanillaEvent(EventConstants::BACK_SCREEN));
}

void CouponCreateMediator::openStorePage()
{
    const char* page = Utils::isAndroid() ? ReviewConstants::REVIEW_GOOGLE : ReviewConstants::REVIEW_APPLE;
    if (!browser->open(page)) {
        platform::DebugConsole::line("CouponCreateMediator: the store page could not be opened");
    }
}

void CouponCreateMediator::handleSubmitRewardFailed(VanillaEvent& event)
{
    if (!isOwnOutcome()) {
        return;
    }
    _awaitingReply = false;
    view().hideLoader();
    const auto result = event.result();
    // A reply without a message still tells the parent something went wrong.
    const bool told = result && result->message && !result->message->empty();
    view().showAlert(told ? *result->message : Loc(Key::WEBSERVICE_FAILED));
    if (result && result->status == kStatusLoggedOut) {
        view().signalAlertHideComplete.addOnce(*this, [this] {
            if (isRemoved()) {
                return;
            }
            dispatch(VanillaEvent(EventConstants::CHANGE_SCREEN,
                                  std::make_shared<ScreenVO>(ScreenVO::loginRoot(std::string("LOGIN")))));
        });
        return;
    }
    // The form is as it was: the parent may send the same coupon again.
    view().enableSend();
}

// With the flag cleared, both reply handlers return at their first check and leave the view alone.
void CouponCreateMediator::onRemove()
{
    // The framework has dropped the view's signal handlers and the bus
    // listeners: a reply that comes now is not this screen's any more.
    _awaitingReply = false;
}

} // namespace kwibo
