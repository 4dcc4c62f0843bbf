/*
 * Gives the category blocks their two drawing helpers and lays the press highlight over the
 * content. Both helpers append to the display list, so the order of calls is the stacking order
 * and a background has to come first.
 */
#include "app/view/categories/CategoryCell.h"

#include "app/view/utils/SolidColorImage.h"
#include "app/view/utils/TextBox.h"
#include "platform/display/TextField.h"

namespace kwibo {

CategoryCell::CategoryCell() : TappableCell(CellPress::Placement::OverContent) {}

CategoryCell::~CategoryCell() = default;

void CategoryCell::addRect(std::uint32_t color, int width, int height, int x, int y)
{
    auto* rect = emplaceChild<SolidColorImage>(color, width, height);
    rect->setPosition(static_cast<float>(x), static_cast<float>(y));
}

platform::TextField* CategoryCell::addText(const std::string& text, int width, int height, int size, int x, int y)
{
    auto box = TextBox::make(text, width, height, size, TEXT_COLOR);
    box->setPosition(static_cast<float>(x), static_cast<float>(y));
    return addChild(std::move(box));
}

} // namespace kwibo
