/*
 * Draws one row of the results list: a title above three value columns, on a coloured background
 * with a strip. The labels and the bottom line are made once in initialize; draw fills the labels
 * when the data changes and lets layoutRow rebuild the coloured images and place the text. The
 * row's position passes between them in _position, which draw has to set before layoutRow picks
 * the shade.
 */
#include "app/view/results/ResultsItemRenderer.h"

#include "app/model/constants/ColorConstants.h"
#include "app/model/constants/Constants.h"
#include "app/theme/KWLabel.h"
#include "app/view/utils/SolidColorImage.h"
#include "app/view/utils/Utils.h"

#include <memory>
#include <string>
#include <utility>

namespace kwibo {

ResultsItemRenderer::ResultsItemRenderer()
{
    setSelectsOnTap(true);
}

ResultsItemRenderer::~ResultsItemRenderer() = default;

std::uint32_t ResultsItemRenderer::backgroundColor(const std::string& colorType, int position)
{
    // Neighbouring rows alternate, with 0 and 2 in one shade and 1 and 3 in the other. A type
    // other than green counts as blue, as it does for the strip.
    const bool even = position % 2 == 0;
    if (colorType == COLOR_GREEN) {
        return even ? ColorConstants::COLOR_LIGHT_GREEN : ColorConstants::COLOR_EXTRA_LIGHT_GREEN;
    }
    return even ? ColorConstants::COLOR_LIGHT_BLUE : ColorConstants::COLOR_EXTRA_LIGHT_BLUE;
}

std::uint32_t ResultsItemRenderer::stripColor(const std::string& colorType)
{
    return colorType == COLOR_GREEN ? ColorConstants::COLOR_GREEN : ColorConstants::COLOR_BLUE;
}

void ResultsItemRenderer::initialize()
{
    _title = emplaceChild<KWLabel>(Utils::scaleHeight(TITLE_FONT_SIZE), "left", TEXT_COLOR);
    for (auto& value : _values) {
        value = emplaceChild<KWLabel>(Utils::scaleHeight(VALUE_FONT_SIZE), "center", TEXT_COLOR);
    }
    const int height = Utils::scaleHeight(ROW_HEIGHT);
    // Lies on the last point of the row: at a height of 60 its y is 59.
    emplaceChild<SolidColorImage>(LINE_COLOR, Constants::stageWidth(), 1)->setY(static_cast<float>(height - 1));
}

void ResultsItemRenderer::draw()
{
    const bool dataChanged = isInvalid(kInvalidateData);
    if (dataChanged) {
        const auto* record = data();
        // The record's own index wins, and the list's index stands in when there is none.
        _position = record != nullptr ? record->integer("index", index()) : index();
        _title->setText(record != nullptr ? record->text("title") : std::string());
        // The order here is the order of the columns from left to right, and there must be a key
        // for each label in _values.
        const char* keys[] = {"questionsCount", "correctPercentage", "playTime"};
        for (std::size_t i = 0; i < _values.size(); ++i) {
            _values[i]->setText(record != nullptr ? record->text(keys[i]) : std::string());
        }
    }
    if (dataChanged || isInvalid(kInvalidateSize)) {
        layoutRow();
    }
    // A change of the selection alone redraws nothing.
    setActualSize(static_cast<float>(Constants::stageWidth()), static_cast<float>(Utils::scaleHeight(ROW_HEIGHT)));
}

void ResultsItemRenderer::layoutRow()
{
    const int width = Constants::stageWidth();
    const std::string colorType = data() != nullptr ? data()->text("colorType") : std::string(COLOR_BLUE);
    // The old images go first, so that the indexes 0 and 1 below put the new pair directly under
    // the labels.
    if (_background != nullptr) {
        disposeChild(std::exchange(_background, nullptr));
    }
    if (_strip != nullptr) {
        disposeChild(std::exchange(_strip, nullptr));
    }
    // Under the labels: the background at the bottom, the strip above it.
    _background = addChildAt(
        std::make_unique<SolidColorImage>(backgroundColor(colorType, _position), width, Utils::scaleHeight(ROW_HEIGHT)),
        0);
    _strip = addChildAt(
        std::make_unique<SolidColorImage>(stripColor(colorType), width, Utils::scaleHeight(STRIP_HEIGHT)), 1);

    // The name keeps inside the row: as wide as what is left right of it.
    const int titleX = Utils::scaleWidth(TITLE_X);
    _title->setPosition(static_cast<float>(titleX), 0.0f);
    _title->setWidth(static_cast<float>(width - titleX));
    // Whole-number division: a width of 320 gives columns of 106 at 0, 106 and 212, with 2 points
    // left over at the right.
    const int column = width / 3;
    for (std::size_t i = 0; i < _values.size(); ++i) {
        _values[i]->setPosition(static_cast<float>(static_cast<int>(i) * column),
                                static_cast<float>(Utils::scaleHeight(VALUE_Y)));
        _values[i]->setWidth(static_cast<float>(column));
    }
}

} // namespace kwibo
