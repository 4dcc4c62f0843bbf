#pragma once

#include "app/model/children/CategoryVO.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kwibo {

// One child of the children list. Everything but the categories comes from
// the children reply; the categories come with the child details reply.
struct ChildVO {
    std::int32_t id = 0;
    std::optional<std::string> username;
    std::optional<std::string> firstname;
    std::optional<std::string> middlename;
    std::optional<std::string> lastname;
    std::optional<std::string> educationClass;
    std::optional<std::string> gender;
    std::int32_t totalCoins = 0;
    std::int32_t totalXp = 0;
    std::int32_t loginStreak = 0;
    std::int32_t daysPlayedThisWeek = 0;
    std::optional<CategoryList> categories;
    std::optional<std::string> tip;

    // The first category with that id, in list order; none when there is
    // none or the categories are not loaded.
    std::shared_ptr<CategoryVO> getCategorieByID(std::int32_t categoryID) const;
};

using ChildList = std::vector<std::shared_ptr<ChildVO>>;

} // namespace kwibo
