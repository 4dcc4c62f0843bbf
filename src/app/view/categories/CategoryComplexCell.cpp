/*
 * Composes a quiz block from back to front: the coloured background, the shared header, then one
 * value under each column head. The bar heights and the column width come from CategoryHeader,
 * which keeps the values in line with the heads.
 */
#include "app/view/categories/CategoryComplexCell.h"

#include "app/model/constants/Constants.h"
#include "app/view/categories/CategoryHeader.h"
#include "app/view/utils/Utils.h"

#include <string>

namespace kwibo {

CategoryComplexCell::CategoryComplexCell(std::uint32_t color, const std::string& title, int questions, int correct,
                                         int minutes)
    : _color(color)
{
    const int w = Constants::stageWidth();
    const int c = CategoryHeader::columnWidth();
    const int t = CategoryHeader::titleBarHeight();
    const int r = CategoryHeader::resultsTitleBarHeight();
    const int b = resultsBarHeight();

    // Each bar is scaled and rounded on its own before the sum, so the background ends exactly
    // where the values end. Unscaled, that is 42 + 26 + 72 = 140 points, with the values starting
    // at 68.
    addRect(color, w, t + r + b, 0, 0);
    _header = emplaceChild<CategoryHeader>(title);
    const std::string texts[] = {std::to_string(questions), std::to_string(correct) + "%", std::to_string(minutes)};
    for (int column = 0; column < 3; ++column) {
        _values[static_cast<std::size_t>(column)] =
            addText(texts[column], c, b, Utils::scaleHeight(VALUE_FONT_SIZE), column * c, t + r);
    }
}

CategoryComplexCell::~CategoryComplexCell() = default;

int CategoryComplexCell::resultsBarHeight()
{
    return Utils::scaleHeight(RESULTS_BAR_HEIGHT);
}

} // namespace kwibo
