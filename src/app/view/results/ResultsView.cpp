/*
 * Builds the results screen in two steps that must come in order: updateCategorie makes the header
 * and an empty list for a category, then updateResults fills that list through the shared
 * _collection. Both take their colours, tip and first-run key from choicesFor, so header and rows
 * follow the same category id. A second updateCategorie throws away the whole content and starts
 * with an empty list, which needs updateResults again.
 */
#include "app/view/results/ResultsView.h"

#include "app/Loc.h"
#include "app/model/constants/ColorConstants.h"
#include "app/model/constants/Constants.h"
#include "app/model/constants/LayoutConstants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/view/categories/CategoryHeader.h"
#include "app/view/locale/LocaleKeyConstants.h"
#include "app/view/results/ResultsItemRenderer.h"
#include "app/view/utils/SolidColorImage.h"
#include "app/view/utils/TextBox.h"
#include "app/view/utils/Utils.h"
#include "platform/debug/DebugConsole.h"
#include "platform/display/TextField.h"
#include "platform/scrolling/List.h"
#include "platform/scrolling/ListCollection.h"

#include <limits>
#include <string>
#include <utility>

namespace kwibo {

using Key = LocaleKeyConstants;

// Maps a category id to its colours and keys. A missing category is passed in as id 0 and lands in
// the default: a green header over blue rows, with the tip and first-run key of the with-others
// category.
ResultsView::Choices ResultsView::choicesFor(std::int32_t categoryID)
{
    switch (categoryID) {
    case CategoryVO::ID_ALONE_CATEGORY:
        return {ColorConstants::COLOR_CATEGORIE_BLUE, ResultsItemRenderer::COLOR_BLUE, Key::TIP_RESULTS_ALONE_1,
                StoreKeyConstants::FIRST_RUN_RESULTS_ALONE};
    case CategoryVO::ID_WITH_OTHERS_CATEGORY:
        return {ColorConstants::COLOR_CATEGORIE_GREEN, ResultsItemRenderer::COLOR_GREEN, Key::TIP_RESULTS_WITH_OTHERS_1,
                StoreKeyConstants::FIRST_RUN_RESULTS_WITH_OTHERS};
    default:
        // Only the two quiz categories lead here; anything else is told
        // like quizzes against others, in blue rows.
        return {ColorConstants::COLOR_CATEGORIE_GREEN, ResultsItemRenderer::COLOR_BLUE, Key::TIP_RESULTS_WITH_OTHERS_1,
                StoreKeyConstants::FIRST_RUN_RESULTS_WITH_OTHERS};
    }
}

ResultsView::ResultsView(const ViewServices& services) : ScreenView(services) {}

ResultsView::~ResultsView() = default;

void ResultsView::updateCategorie(std::shared_ptr<CategoryVO> category)
{
    if (!category) {
        platform::DebugConsole::line("ResultsView: no category selected; the header stays untitled");
    }
    // The parameter is empty after this move, so everything below reads _category. It is replaced
    // even by null, which drops the earlier category.
    _category = std::move(category);
    // The container owns the title, header and list, so these raw pointers would dangle once it is
    // disposed. They are cleared first, and std::exchange clears _content itself before the
    // disposal runs.
    if (_content != nullptr) {
        _title = nullptr;
        _headerBlock = nullptr;
        _header = nullptr;
        _list = nullptr;
        disposeChild(std::exchange(_content, nullptr));
    }
    const auto choices = choicesFor(_category ? _category->id : 0);
    const int w = Constants::stageWidth();
    const int top = Utils::scaleHeight(TITLE_HEIGHT);
    const int t = CategoryHeader::titleBarHeight();
    const int r = CategoryHeader::resultsTitleBarHeight();

    // Under the busy indicator, an alert and the tips, whenever it comes.
    _content = addChildAt(std::make_unique<platform::DisplayObjectContainer>(), 0);
    _title = _content->addChild(TextBox::make(Loc(Key::PAST_7_DAYS), w, top, Utils::scaleHeight(TITLE_FONT_SIZE),
                                              ColorConstants::COLOR_DARK_GRAY));
    // Added before the header and at the same y, so the colour block is drawn behind the header's
    // text. Its height spans both of the header's bars, t + r.
    _headerBlock = _content->emplaceChild<SolidColorImage>(choices.headerColor, w, t + r);
    _headerBlock->setY(static_cast<float>(top));
    _header = _content->emplaceChild<CategoryHeader>(_category ? _category->title.value_or("") : std::string());
    _header->setY(static_cast<float>(top));

    // A fresh collection for each header: a pointer taken earlier from collection() no longer
    // feeds the list shown. The list keeps this one as its data provider, so updateResults only
    // has to change the collection.
    _collection = std::make_shared<platform::ListCollection>();
    _list = _content->emplaceChild<platform::List>();
    _list->setItemRendererType<ResultsItemRenderer>();
    _list->setDataProvider(_collection);
    _list->setPosition(0.0f, static_cast<float>(top + t + r + CategoryHeader::LINE_THICKNESS));
    // The list's own top offset is not taken off this height; the extra content height set in
    // updateResults lets the last rows scroll into sight.
    _list->setSize(static_cast<float>(w), static_cast<float>(Constants::stageHeight() - LayoutConstants::navBarSize() -
                                                             Utils::scaleHeight(BOTTOM_MARGIN)));

    if (!_tipAdded) {
        // The tips button can show it from now on, after a failure too.
        _tipAdded = true;
        addTip(Loc(choices.tipKey), TIP_POSITION);
    }
}

void ResultsView::updateResults(const ResultList& results)
{
    // Without a list there is no collection to fill either, so results that come before
    // updateCategorie are dropped, not kept for later.
    if (_list == nullptr) {
        platform::DebugConsole::line("ResultsView: results before the header; not shown");
        return;
    }
    const auto choices = choicesFor(_category ? _category->id : 0);
    _collection->removeAll();
    int index = 0;
    for (const auto& result : results) {
        // Null entries are skipped without using up an index, so row positions stay gapless and
        // the alternating colours keep their rhythm: a result, a null and a result get the
        // positions 0 and 1.
        if (!result) {
            continue;
        }
        _collection->addItem(
            platform::ListItem{{"index", index},
                               {"title", result->title.value_or("")},
                               {"questionsCount", result->questionsCount()},
                               {"correctPercentage", std::to_string(result->correctPercentage()) + "%"},
                               {"playTime", result->playTime},
                               {"colorType", std::string(choices.colorType)}});
        ++index;
    }
    // Room to scroll the last rows clear of the screen's bottom edge, once
    // the list shows rows (the list always holds its content holder, so
    // its renderers tell).
    _list->validate();
    // After the loop index is the number of rows added. The row height is scaled before it is
    // multiplied, so rounding is the same for each row. At a scale of 1, three rows give 100 * 3 +
    // 200 = 500.
    if (!_list->activeRenderers().empty()) {
        _list->setContentHeight(static_cast<float>(Utils::scaleHeight(ResultsItemRenderer::ROW_HEIGHT) * index +
                                                   Utils::scaleHeight(EXTRA_CONTENT_HEIGHT)));
    } else {
        _list->setContentHeight(std::numeric_limits<float>::quiet_NaN());
    }

    // The flag is stored before the tips are shown, so they open by themselves once per key.
    // Categories that share a key in choicesFor share that one showing.
    if (!Utils::loadEncryptedBoolean(services().store, choices.firstRunKey)) {
        Utils::saveEncryptedBoolean(services().store, choices.firstRunKey, true);
        showTips();
    }
}

ScreenView::HookResult ResultsView::onShowHook(bool reversed)
{
    // Each show starts with no row selected, whatever was tapped before. The list is still null if
    // the screen is shown before its header is built.
    if (_list != nullptr) {
        _list->setSelectedIndex(-1);
    }
    return slideAndFadeIn(reversed);
}

} // namespace kwibo
