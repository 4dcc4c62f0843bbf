/*
 * Finds a child by scanning past null entries; the shared pointer keeps it alive after
 * setChildren() replaces the list.
 */
#include "app/model/children/ChildrenModel.h"

namespace kwibo {

std::shared_ptr<ChildVO> ChildrenModel::getChildByID(std::int32_t id) const
{
    if (!_children) {
        return nullptr;
    }
    for (const auto& child : *_children) {
        if (child && child->id == id) {
            return child;
        }
    }
    return nullptr;
}

} // namespace kwibo
