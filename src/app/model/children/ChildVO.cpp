/*
 * Looks up a child's category by scanning the list past null entries; the returned pointer shares
 * ownership with the list.
 */
#include "app/model/children/ChildVO.h"

namespace kwibo {

std::shared_ptr<CategoryVO> ChildVO::getCategorieByID(std::int32_t categoryID) const
{
    if (!categories) {
        return nullptr;
    }
    for (const auto& category : *categories) {
        if (category && category->id == categoryID) {
            return category;
        }
    }
    return nullptr;
}

} // namespace kwibo
