/*
 * Reads the reward from the shared model at the moment it executes and hands it to the web
 * service.
 */
#include "app/controller/SubmitRewardCommand.h"

#include "platform/framework/Injector.h"

namespace kwibo {

void SubmitRewardCommand::injectDependencies(platform::Injector& injector)
{
    injector.inject(rewardModel);
    injector.inject(webService);
}

void SubmitRewardCommand::execute()
{
    webService->submitReward(rewardModel->reward());
}

} // namespace kwibo
