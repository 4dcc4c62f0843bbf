/*
 * Makes a centred text field, shrinks its font until the text takes one line, and shortens the
 * text only if it still overflows.
 */
#include "app/view/utils/TextBox.h"

#include "platform/display/FontRegistry.h"
#include "platform/display/TextField.h"

#include <algorithm>
#include <utility>

namespace kwibo {

std::unique_ptr<platform::TextField> TextBox::make(std::string text, int width, int height, int size,
                                                   std::uint32_t color)
{
    auto box =
        std::make_unique<platform::TextField>(static_cast<float>(width), static_cast<float>(height), std::move(text),
                                              platform::FontRegistry::kAppFamily, static_cast<float>(size), color);
    box->setHAlign(platform::HAlign::Center);
    box->setVAlign(platform::VAlign::Center);
    box->setTouchable(false);
    // Whole-number division: size 24 may shrink to 14. Size 1 would give 0, hence the lower limit
    // of 1.
    const int floor = std::max(1, size * MIN_SIZE_PERCENT / 100);
    // The lines are counted again after each one-point step.
    for (int shrunk = size; box->lines().size() > 1 && shrunk > floor;) {
        box->setFontSize(static_cast<float>(--shrunk));
    }
    if (!box->fits()) {
        box->setText(box->ellipsize(box->text()));
    }
    return box;
}

} // namespace kwibo
