/*
 * Draws the title bar and the column heads of a quiz block from the stage width and two scaled bar
 * heights. Parts are appended in drawing order, so a line added after a text box lies above it.
 * The static measures are public so that an owner can place its own parts against the same grid.
 */
#include "app/view/categories/CategoryHeader.h"

#include "app/Loc.h"
#include "app/model/constants/Constants.h"
#include "app/view/locale/LocaleKeyConstants.h"
#include "app/view/utils/SolidColorImage.h"
#include "app/view/utils/TextBox.h"
#include "app/view/utils/Utils.h"
#include "platform/display/TextField.h"

namespace kwibo {

namespace {

void addLine(platform::DisplayObjectContainer& owner, int width, int height, int x, int y)
{
    auto* line = owner.emplaceChild<SolidColorImage>(CategoryHeader::LINE_COLOR, width, height);
    line->setPosition(static_cast<float>(x), static_cast<float>(y));
}

} // namespace

CategoryHeader::CategoryHeader(const std::string& title)
{
    const int w = Constants::stageWidth();
    const int c = columnWidth();
    const int t = titleBarHeight();
    const int r = resultsTitleBarHeight();

    addLine(*this, w, LINE_THICKNESS, 0, 0);
    _title = addChild(TextBox::make(title, w, t, Utils::scaleHeight(TITLE_FONT_SIZE), TEXT_COLOR));
    addLine(*this, w, LINE_THICKNESS, 0, t);
    // The order must match the values that CategoryComplexCell puts below: questions, correct,
    // minutes.
    const char* keys[] = {LocaleKeyConstants::QUESTIONS, LocaleKeyConstants::CORRECT, LocaleKeyConstants::MINUTES};
    for (int column = 0; column < 3; ++column) {
        auto head = TextBox::make(Loc(keys[column]), c, r, Utils::scaleHeight(HEAD_FONT_SIZE), TEXT_COLOR);
        head->setPosition(static_cast<float>(column * c), static_cast<float>(t));
        _heads[static_cast<std::size_t>(column)] = addChild(std::move(head));
    }
    // The dividers start at the left edge of the second and third columns. On a stage 320 points
    // wide a column is 106, so they stand at 106 and 212, and the 2 points left over stay at the
    // right edge.
    addLine(*this, LINE_THICKNESS, r, c, t);
    addLine(*this, LINE_THICKNESS, r, 2 * c, t);
    addLine(*this, w, LINE_THICKNESS, 0, t + r);
}

CategoryHeader::~CategoryHeader() = default;

int CategoryHeader::titleBarHeight()
{
    return Utils::scaleHeight(TITLE_BAR_HEIGHT);
}

int CategoryHeader::resultsTitleBarHeight()
{
    return Utils::scaleHeight(RESULTS_TITLE_BAR_HEIGHT);
}

int CategoryHeader::columnWidth()
{
    return Constants::stageWidth() / 3;
}

} // namespace kwibo
