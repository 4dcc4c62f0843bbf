#pragma once

#include "app/controller/WebServiceCommand.h"
#include "app/model/reward/RewardModel.h"

#include <memory>

namespace kwibo {

// On "SUBMIT_REWARD": sends the coupon the coupon screen put in the model.
class SubmitRewardCommand final : public WebServiceCommand<&IWebService::submitReward> {
public:
    std::shared_ptr<RewardModel> rewardModel;

protected:
    void injectDependencies(platform::Injector& injector) override;
    std::tuple<std::shared_ptr<RewardVO>> arguments() override;
};

} // namespace kwibo
