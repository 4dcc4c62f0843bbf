#pragma once

#include "app/model/children/CategoryVO.h"
#include "app/model/children/ChildVO.h"
#include "app/model/children/ResultVO.h"
#include "platform/framework/Actor.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace kwibo {

// The parent's children, the child being looked at and the category picked.
// A logout empties it, so the next parent never sees this family; a login
// resets the active child.
class ChildrenModel : public platform::Actor {
public:
    // None until the first children reply; each reply replaces the whole list.
    const std::optional<ChildList>& children() const { return _children; }
    void setChildren(std::optional<ChildList> children) { _children = std::move(children); }

    // 0 means no child is active.
    std::int32_t activeChildID() const { return _activeChildID; }
    void setActiveChildID(std::int32_t id) { _activeChildID = id; }

    const std::shared_ptr<CategoryVO>& selectedCategory() const { return _selectedCategory; }
    void setSelectedCategory(std::shared_ptr<CategoryVO> category) { _selectedCategory = std::move(category); }

    // Nothing sets it yet; the result details screen reads it.
    const std::shared_ptr<ResultVO>& selectedResult() const { return _selectedResult; }
    void setSelectedResult(std::shared_ptr<ResultVO> result) { _selectedResult = std::move(result); }

    // The first child with that id, in list order; none without a list.
    std::shared_ptr<ChildVO> getChildByID(std::int32_t id) const;
    std::shared_ptr<ChildVO> getActiveChild() const { return getChildByID(_activeChildID); }

private:
    std::optional<ChildList> _children;
    std::int32_t _activeChildID = 0;
    std::shared_ptr<CategoryVO> _selectedCategory;
    std::shared_ptr<ResultVO> _selectedResult;
};

} // namespace kwibo
