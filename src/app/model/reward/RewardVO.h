#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kwibo {

// The encouragement coupon being sent.
struct RewardVO {
    // The voucher theme: "a", "b", "c" or "d".
    std::optional<std::string> themeID;
    // May be empty: the personal message is optional.
    std::optional<std::string> message;
    std::optional<std::string> rewardText;
    // The child it goes to; 0 sends it to the active child. The coupon
    // screen names its own child, so a send from a screen on its way out
    // never goes to the child picked since.
    std::int32_t childID = 0;
};

} // namespace kwibo
