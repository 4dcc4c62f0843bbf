#pragma once

#include "app/model/children/ChildVO.h"

#include <cstdint>
#include <memory>
#include <string>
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
};

} // namespace kwibo
