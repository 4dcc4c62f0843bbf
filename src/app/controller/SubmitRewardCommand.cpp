#include "app/controller/SubmitRewardCommand.h"

#include "platform/framework/Injector.h"

namespace kwibo {

void SubmitRewardCommand::injectDependencies(platform::Injector& injector)
{
    injector.inject(rewardModel);
    WebServiceCommand::injectDependencies(injector);
}

std::tuple<std::shared_ptr<RewardVO>> SubmitRewardCommand::arguments()
{
    return {rewardModel->reward()};
}

} // namespace kwibo
