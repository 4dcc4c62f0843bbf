/*
 * Builds a fixed header row from the base class's pieces, with the label at the row's top edge,
 * and lets its text be replaced later.
 */
#include "app/view/sidemenu/LabelCell.h"

#include "app/theme/KWLabel.h"
#include "app/view/utils/Utils.h"

namespace kwibo {

LabelCell::LabelCell(const std::string& title, int width)
{
    setTouchable(false);
    const int height = Utils::scaleHeight(HEIGHT);
    addBackground(width, height);
    _label = addLabel(title, Utils::scaleHeight(FONT_SIZE), Utils::scaleWidth(LABEL_X), 0, width);
    addDivider(width, height);
}

LabelCell::~LabelCell() = default;

void LabelCell::updateLabel(const std::string& text)
{
    _label->setText(text);
}

} // namespace kwibo
