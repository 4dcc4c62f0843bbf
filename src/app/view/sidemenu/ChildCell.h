#pragma once

#include "app/view/sidemenu/AvatarSlot.h"
#include "app/view/sidemenu/SideMenuCell.h"

#include <string>

namespace kwibo {

class AvatarImage;
class AvatarLoader;
class KWLabel;

// A child's row in the side menu: the first name and the avatar (50
// points), on the opaque selection colour when it is the active child. It
// starts the avatar load when it is made; a row disposed before the picture
// arrived builds nothing (the picture still goes to the cache).
class ChildCell : public SideMenuCell {
public:
    static constexpr int HEIGHT = 66;
    static constexpr int FONT_SIZE = 20;
    static constexpr int LABEL_X = 60;
    static constexpr int LABEL_Y = 20;
    static constexpr int LABEL_HEIGHT = 20;
    static constexpr int AVATAR_X = 10;
    static constexpr std::uint32_t SELECTED_COLOR = ColorConstants::COLOR_BLUE;

    // The avatar comes through `loader`; none: the row shows no avatar.
    ChildCell(int userID, const std::string& firstName, int width, bool selected, AvatarLoader* loader);
    ~ChildCell() override;

    int userID() const { return _userID; }
    bool selected() const { return _selected; }
    KWLabel* label() const { return _label; }
    // The avatar once its load has completed, else null.
    AvatarImage* avatar() const { return _avatar.picture(); }

    // Drops the avatar load, then disposes the row.
    void dispose() override;

private:
    int _userID;
    bool _selected;
    KWLabel* _label = nullptr;
    AvatarSlot _avatar;
};

} // namespace kwibo
