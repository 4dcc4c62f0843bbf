#pragma once

#include "app/model/children/ChildVO.h"
#include "app/model/constants/ScreenConstants.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>

namespace kwibo {

// A request to show a screen: the payload of every "CHANGE_SCREEN". Built
// with named fields only, e.g.
// ScreenVO{.id = ScreenConstants::SCREEN_METER, .data = child, .firstInStack = true}.
struct ScreenVO {
    // A title text, the child whose name and avatar the bar shows, or a child
    // id (the deep link) that navigation replaces with that child.
    using Data = std::variant<std::monostate, std::string, std::shared_ptr<ChildVO>, std::int32_t>;

    // Takes the first place so that no positional initialiser compiles: six
    // flags in a row are too easy to swap.
    struct NamedFieldsOnly {
        explicit NamedFieldsOnly() = default;
    };
    [[no_unique_address]] NamedFieldsOnly namedFieldsOnly{};

    std::string id;
    Data data{};
    bool navEnabled = true;
    bool backEnabled = true;
    bool firstInStack = false;
    bool sideMenuEnabled = true;
    bool rewardEnabled = true;
    bool tipsEnabled = true;

    // The login screen as the root of a new stack, as every way back to it
    // shows it: no bar, no back, no side menu, reward view or tips.
    static ScreenVO loginRoot(Data data)
    {
        return ScreenVO{.id = ScreenConstants::SCREEN_LOGIN,
                        .data = std::move(data),
                        .navEnabled = false,
                        .backEnabled = false,
                        .firstInStack = true,
                        .sideMenuEnabled = false,
                        .rewardEnabled = false,
                        .tipsEnabled = false};
    }
};

} // namespace kwibo
