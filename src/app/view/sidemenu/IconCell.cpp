#include "app/view/sidemenu/IconCell.h"

#include "app/theme/KWLabel.h"
#include "app/view/utils/Utils.h"
#include "platform/display/Image.h"

#include <utility>

namespace kwibo {

IconCell::IconCell(platform::TexturePtr icon, const std::string& text, int width)
{
    const int height = Utils::scaleHeight(HEIGHT);
    addBackground(width, height);

    // The icon sits a point above the row's middle, the label's middle two
    // points above the icon's.
    _icon = emplaceChild<platform::Image>(std::move(icon));
    const int iconHalf = Utils::cutToInt(_icon->height()) >> 1;
    const int iconY = (height >> 1) - iconHalf - 1;
    _icon->setPosition(static_cast<float>(Utils::scaleWidth(ICON_X)), static_cast<float>(iconY));

    const int fontSize = Utils::scaleHeight(FONT_SIZE);
    _label = addLabel(text, fontSize, Utils::scaleWidth(LABEL_X), iconY + iconHalf - (fontSize >> 1) - 2, width);
    addDivider(width, height);
}

IconCell::~IconCell() = default;

void IconCell::updateLabel(const std::string& text)
{
    _label->setText(text);
}

} // namespace kwibo
