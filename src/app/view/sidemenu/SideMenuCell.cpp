/*
 * Supplies the pieces the side-menu rows are built from. Children draw in the order they are
 * added, so a row calls addBackground first.
 */
#include "app/view/sidemenu/SideMenuCell.h"

#include "app/theme/KWLabel.h"
#include "app/view/utils/SolidColorImage.h"

#include <memory>

namespace kwibo {

SideMenuCell::SideMenuCell() : TappableCell(CellPress::Placement::UnderContent) {}

SideMenuCell::~SideMenuCell() = default;

void SideMenuCell::addBackground(int width, int height, std::uint32_t color, bool transparent)
{
    emplaceChild<SolidColorImage>(color, width, height, transparent);
}

KWLabel* SideMenuCell::addLabel(const std::string& text, int fontSize, int x, int y, int rowWidth)
{
    auto label = std::make_unique<KWLabel>(fontSize, "left", TEXT_COLOR);
    label->setPosition(static_cast<float>(x), static_cast<float>(y));
    // The label runs from x to the row's right edge: x 60 in a row 320 wide leaves 260.
    label->setWidth(static_cast<float>(rowWidth - x));
    label->setText(text);
    return addChild(std::move(label));
}

void SideMenuCell::addDivider(int width, int height)
{
    auto* divider = emplaceChild<SolidColorImage>(TEXT_COLOR, width, DIVIDER_HEIGHT);
    // Keeps the divider inside the row, against its bottom edge.
    divider->setY(static_cast<float>(height - DIVIDER_HEIGHT));
}

} // namespace kwibo
