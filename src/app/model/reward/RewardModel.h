#pragma once

#include "app/model/reward/RewardVO.h"
#include "platform/framework/Actor.h"

#include <memory>
#include <utility>

namespace kwibo {

// The coupon being sent: put here by the coupon screen before each send.
class RewardModel : public platform::Actor {
public:
    const std::shared_ptr<RewardVO>& reward() const { return _reward; }
    void setReward(std::shared_ptr<RewardVO> reward) { _reward = std::move(reward); }

private:
    std::shared_ptr<RewardVO> _reward;
};

} // namespace kwibo
