#pragma once

#include "app/model/children/ChildVO.h"
#include "app/model/reward/RewardVO.h"
#include "app/view/coupon/CouponCreateView.h"
#include "platform/framework/MediatorFor.h"

#include <memory>
#include <string>

namespace kwibo::platform {
class AnalyticsTracker;
class EncryptedStore;
class SystemBrowser;
} // namespace kwibo::platform

namespace kwibo {

class ChildrenModel;
class RewardModel;
class VanillaEvent;

// Sends the coupon its view hands over for the child the screen was opened
// for, tells the parent how it went, asks once for a store rating after a
// sent coupon, and closes the screen. A coupon is sent once: while its
// reply is awaited and after it arrived, a further coupon from the view is
// refused. The screen acts only on the outcome of its own coupon (the
// reward model names the coupon of each outcome): a late reply to a coupon
// sent from an earlier coupon screen is not this one's.
class CouponCreateMediator : public platform::MediatorFor<CouponCreateView> {
public:
    std::shared_ptr<ChildrenModel> childrenModel;
    std::shared_ptr<RewardModel> rewardModel;
    std::shared_ptr<platform::AnalyticsTracker> analytics;
    std::shared_ptr<platform::EncryptedStore> store;
    std::shared_ptr<platform::SystemBrowser> browser;

protected:
    void injectDependencies(platform::Injector& injector) override;
    void onRegister() override;
    void onRemove() override;

private:
    void handleInitComplete();
    void handleSendReward(std::shared_ptr<RewardVO> reward);
    void handleSubmitRewardSuccess(VanillaEvent& event);
    void handleSubmitRewardFailed(VanillaEvent& event);
    void handleAlertHideComplete();
    void handleRatingHideComplete();
    void trackRewardSent();
    void openStorePage();
    // Whether the outcome on the bus now is this screen's coupon's.
    bool isOwnOutcome() const;
    // The first name of the screen's child; empty without one.
    std::string childName() const;

    // The active child when the screen was opened: the coupon goes to it.
    std::shared_ptr<ChildVO> _child;
    // The coupon sent last, while its reply is awaited.
    std::shared_ptr<RewardVO> _coupon;
    bool _awaitingReply = false;
    bool _sent = false;
};

} // namespace kwibo
