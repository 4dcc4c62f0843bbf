#pragma once

#include "app/view/sidemenu/SideMenuCell.h"
#include "platform/display/Texture.h"

#include <string>

namespace kwibo::platform {
class Image;
} // namespace kwibo::platform

namespace kwibo {

class KWLabel;

// A side-menu action row: an icon and a label (settings, about, log out).
class IconCell : public SideMenuCell {
public:
    static constexpr int HEIGHT = 50;
    static constexpr int ICON_X = 22;
    static constexpr int FONT_SIZE = 20;
    static constexpr int LABEL_X = 60;

    IconCell(platform::TexturePtr icon, const std::string& text, int width);
    ~IconCell() override;

    void updateLabel(const std::string& text);
    KWLabel* label() const { return _label; }
    platform::Image* icon() const { return _icon; }

private:
    platform::Image* _icon = nullptr;
    KWLabel* _label = nullptr;
};

} // namespace kwibo
