#pragma once

#include "app/model/reward/RewardModel.h"
#include "app/model/service/IWebService.h"
#include "platform/framework/Command.h"

#include <memory>

namespace kwibo {

// On "SUBMIT_REWARD": sends the coupon the coupon screen put in the model.
class SubmitRewardCommand : public platform::Command {
public:
    std::shared_ptr<RewardModel> rewardModel;
    std::shared_ptr<IWebService> webService;
    void execute() override;

protected:
    void injectDependencies(platform::Injector& injector) override;
};

} // namespace kwibo
