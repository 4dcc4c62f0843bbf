#pragma once

#include "app/model/children/ChildVO.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>

namespace kwibo {

// A request to show a screen: the payload of every "CHANGE_SCREEN".
struct ScreenVO {
    // A title text, the child whose name and avatar the bar shows, or a child
    // id (the deep link) that navigation replaces with that child.
    using Data = std::variant<std::monostate, std::string, std::shared_ptr<ChildVO>, std::int32_t>;

    // The constructor takes backEnabled before navEnabled, the reverse of the
    // fields' order; callers pass the flags by position.
    explicit ScreenVO(std::string screenID, Data screenData = {}, bool back = true, bool nav = true, bool first = false,
                      bool sideMenu = true, bool reward = true, bool tips = true)
        : id(std::move(screenID)), data(std::move(screenData)), navEnabled(nav), backEnabled(back), firstInStack(first),
          sideMenuEnabled(sideMenu), rewardEnabled(reward), tipsEnabled(tips)
    {}
    // A flag in the data's place is a caller that forgot the data: it would
    // otherwise turn into the child id 1 or 0.
    template <typename Flag, typename... Flags>
    requires std::same_as<Flag, bool> ScreenVO(std::string, Flag, Flags...)
    = delete;

    std::string id;
    Data data;
    bool navEnabled;
    bool backEnabled;
    bool firstInStack;
    bool sideMenuEnabled;
    bool rewardEnabled;
    bool tipsEnabled;
};

} // namespace kwibo
