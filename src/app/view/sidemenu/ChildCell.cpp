#include "app/view/sidemenu/ChildCell.h"

#include "app/theme/KWLabel.h"
#include "app/view/sidemenu/AvatarLoader.h"
#include "app/view/utils/Utils.h"

namespace kwibo {

ChildCell::ChildCell(int userID, const std::string& firstName, int width, bool selected, AvatarLoader* loader)
    : _userID(userID), _selected(selected),
      _avatar(*this, AvatarLoader::ROW_AVATAR_SIZE, static_cast<float>(Utils::scaleWidth(AVATAR_X)),
              Utils::scaleHeight(HEIGHT))
{
    const int height = Utils::scaleHeight(HEIGHT);
    // The selected row's opaque colour hides the press highlight beneath it.
    if (selected) {
        addBackground(width, height, SELECTED_COLOR, false);
    } else {
        addBackground(width, height);
    }
    _label = addLabel(firstName, Utils::scaleHeight(FONT_SIZE), Utils::scaleWidth(LABEL_X), Utils::scaleHeight(LABEL_Y),
                      width);
    // The name's line is taller than its 20 points at a 20-point size: the
    // label keeps its height where the name fits and grows down where not.
    _label->setMinHeight(static_cast<float>(Utils::scaleHeight(LABEL_HEIGHT)));
    addDivider(width, height);
    _avatar.show(userID, loader);
}

ChildCell::~ChildCell() = default;

void ChildCell::dispose()
{
    // The slot refers to this cell, so its load is dropped while the row is still whole.
    _avatar.clear();
    SideMenuCell::dispose();
}

} // namespace kwibo
