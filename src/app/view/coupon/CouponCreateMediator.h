#pragma once

#include "app/model/reward/RewardVO.h"
#include "app/view/coupon/CouponCreateView.h"
#include "platform/framework/MediatorFor.h"

#include <memory>
#include <string>

namespace kwibo {

class ChildrenModel;
class RewardModel;
class VanillaEvent;

// Sends the coupon its view hands over for the active child, tells the
// parent how it went, asks once for a store rating after a sent coupon,
// and closes the screen. A coupon is sent once: while its reply is awaited
// and after it arrived, a further coupon from the view is refused.
class CouponCreateMediator : public platform::MediatorFor<CouponCreateView> {
public:
    std::shared_ptr<ChildrenModel> childrenModel;
    std::shared_ptr<RewardModel> rewardModel;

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
    // The active child's first name; empty while none is active.
    std::string activeChildName() const;

    bool _awaitingReply = false;
    bool _sent = false;
};

} // namespace kwibo
