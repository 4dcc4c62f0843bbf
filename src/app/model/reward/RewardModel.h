#pragma once

#include "app/model/reward/RewardVO.h"
#include "platform/framework/Actor.h"

#include <memory>
#include <utility>

namespace kwibo {

// The coupon being sent: put here by the coupon screen before each send.
// While the web service announces a coupon's outcome it also names that
// coupon here: the outcome events carry nothing, and two coupons can be
// under way at once.
class RewardModel : public platform::Actor {
public:
    const std::shared_ptr<RewardVO>& reward() const { return _reward; }
    void setReward(std::shared_ptr<RewardVO> reward) { _reward = std::move(reward); }

    // The coupon whose success or failure is being dispatched; null between.
    const std::shared_ptr<RewardVO>& answered() const { return _answered; }
    void setAnswered(std::shared_ptr<RewardVO> reward) { _answered = std::move(reward); }

private:
    std::shared_ptr<RewardVO> _reward;
    std::shared_ptr<RewardVO> _answered;
};

} // namespace kwibo
