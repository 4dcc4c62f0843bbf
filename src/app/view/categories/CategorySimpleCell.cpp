/*
 * Stacks one count block: background, divider, then title, subtitle and count, with a line above
 * each and one below the last. The cell draws from its own origin, so the owner has to move the
 * right half into place.
 */
#include "app/view/categories/CategorySimpleCell.h"

#include "app/model/constants/Constants.h"
#include "app/view/utils/Utils.h"

#include <string>

namespace kwibo {

CategorySimpleCell::CategorySimpleCell(std::uint32_t color, const std::string& title, const std::string& subTitle,
                                       int result, const std::string& alignment)
    : _color(color), _alignment(alignment)
{
    const int w2 = Constants::stageWidth() / 2;
    const int t = Utils::scaleHeight(TITLE_BAR_HEIGHT);
    const int r = Utils::scaleHeight(RESULTS_TITLE_BAR_HEIGHT);
    const int b = Utils::scaleHeight(RESULTS_BAR_HEIGHT);
    constexpr int line = 2;

    addRect(color, w2, t + r + b, 0, 0);
    // Each half draws one point of the shared divider. With halves of 160 points, the left one
    // draws at 159 and the right one at its own 0, which is 160 in the row.
    addRect(LINE_COLOR, 1, t + r + b, alignment == ALIGN_LEFT ? w2 - 1 : 0, 0);
    addRect(LINE_COLOR, w2, line, 0, 0);
    _title = addText(title, w2, t, Utils::scaleHeight(TITLE_FONT_SIZE), 0, 0);
    addRect(LINE_COLOR, w2, line, 0, t);
    _subTitle = addText(subTitle, w2, r, Utils::scaleHeight(SUBTITLE_FONT_SIZE), 0, t);
    addRect(LINE_COLOR, w2, line, 0, t + r);
    _result = addText(std::to_string(result), w2, b, Utils::scaleHeight(RESULT_FONT_SIZE), 0, t + r);
    addRect(LINE_COLOR, w2, line, 0, t + r + b);
}

CategorySimpleCell::~CategorySimpleCell() = default;

} // namespace kwibo
