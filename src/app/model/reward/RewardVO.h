#pragma once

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
};

} // namespace kwibo
