/*
 * Fills the categories screen from one child and reports taps on its quiz blocks. updateCategories
 * drops what an earlier fill built, then stacks a title, the quiz blocks and a row of counts in a
 * new scroll container. The container owns these parts; the members hold plain pointers to them,
 * which the next fill replaces. A tap runs from the cell through handleCellTriggered, which looks
 * the category up in the stored child, to signalResults.
 */
#include "app/view/categories/CategoriesView.h"

#include "app/Loc.h"
#include "app/model/children/CategoryVO.h"
#include "app/model/constants/ColorConstants.h"
#include "app/model/constants/Constants.h"
#include "app/model/constants/LayoutConstants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/view/categories/CategoryComplexCell.h"
#include "app/view/categories/CategorySimpleCell.h"
#include "app/view/locale/LocaleKeyConstants.h"
#include "app/view/utils/TextBox.h"
#include "app/view/utils/Utils.h"
#include "platform/display/EventType.h"
#include "platform/display/TextField.h"
#include "platform/scrolling/ScrollContainer.h"
#include "platform/scrolling/VerticalLayout.h"

#include <utility>

namespace kwibo {

using Key = LocaleKeyConstants;

namespace {

// The quiz blocks, top down.
struct QuizBlock {
    int id;
    std::uint32_t color;
};
constexpr QuizBlock kQuizBlocks[] = {
    {CategoryVO::ID_ALONE_CATEGORY, ColorConstants::COLOR_CATEGORIE_BLUE},
    {CategoryVO::ID_WITH_OTHERS_CATEGORY, ColorConstants::COLOR_CATEGORIE_GREEN},
};

// The two halves of the bottom row, left to right.
struct CountBlock {
    int id;
    std::uint32_t color;
    // A locale key, not text: Loc resolves it on each fill, which lets the table stay constexpr.
    const char* subTitleKey;
    const char* alignment;
};
constexpr CountBlock kCountBlocks[] = {
    {4, ColorConstants::COLOR_CATEGORIE_GRAY, Key::QUESTIONS, CategorySimpleCell::ALIGN_LEFT},
    {5, ColorConstants::COLOR_CATEGORIE_DARK_GRAY, Key::VIEWED, CategorySimpleCell::ALIGN_RIGHT},
};

} // namespace

CategoriesView::CategoriesView(const ViewServices& services) : ScreenView(services) {}

CategoriesView::~CategoriesView() = default;

void CategoriesView::updateCategories(std::shared_ptr<ChildVO> child)
{
    _child = std::move(child);
    if (_container != nullptr) {
        // A second fill replaces the first.
        _quizCells.clear();
        // Both lists are emptied before the container goes, since they point at cells that are
        // disposed with it.
        _countCells.clear();
        _title = nullptr;
        // The member is null before disposal starts, so container() never hands out the container
        // being torn down.
        disposeChild(std::exchange(_container, nullptr));
    }
    const int w = Constants::stageWidth();
    auto container = std::make_unique<platform::ScrollContainer>();
    container->setSize(static_cast<float>(w),
                       static_cast<float>(Constants::stageHeight() - LayoutConstants::navBarSize() -
                                          Utils::scaleHeight(BOTTOM_MARGIN)));
    container->setLayout(std::make_unique<platform::VerticalLayout>());
    // Under the busy indicator, an alert and the tips, whenever it comes.
    _container = addChildAt(std::move(container), 0);

    _title = _container->addChild(TextBox::make(Loc(Key::PAST_7_DAYS), w, Utils::scaleHeight(TITLE_HEIGHT),
                                                Utils::scaleHeight(TITLE_FONT_SIZE), ColorConstants::COLOR_DARK_GRAY));
    for (const auto& block : kQuizBlocks) {
        const auto category = _child ? _child->getCategorieByID(block.id) : nullptr;
        // Without the category, or without a child at all, no cell is added and the vertical
        // layout leaves no gap: the next block moves up.
        if (!category) {
            continue;
        }
        auto cell =
            std::make_unique<CategoryComplexCell>(block.color, category->title.value_or(""), category->questionsCount(),
                                                  category->correctPercentage(), category->playTime);
        // The id ties the cell to its category: quizCell searches by it, and the trigger event
        // brings it back to handleCellTriggered.
        cell->setID(block.id);
        cell->addEventListener(platform::EventType::Triggered, this, &CategoriesView::handleCellTriggered);
        _quizCells.push_back(_container->addChild(std::move(cell)));
    }

    auto row = std::make_unique<platform::DisplayObjectContainer>();
    const int half = w / 2;
    for (std::size_t i = 0; i < std::size(kCountBlocks); ++i) {
        const auto& block = kCountBlocks[i];
        const auto category = _child ? _child->getCategorieByID(block.id) : nullptr;
        if (!category) {
            continue;
        }
        auto* cell =
            row->emplaceChild<CategorySimpleCell>(block.color, category->title.value_or(""), Loc(block.subTitleKey),
                                                  category->questionsCount(), block.alignment);
        cell->setID(block.id);
        // Counts open nothing, so they get no listener and take no touches.
        cell->setTouchable(false);
        // The place follows the table index, not the number of cells added: if category 4 is
        // missing, category 5 still sits in the right half. A stage 375 wide gives half = 187.
        cell->setX(static_cast<float>(i == 0 ? 0 : half));
        _countCells.push_back(cell);
    }
    // With neither count present the row is dropped here instead of becoming an empty item in the
    // layout.
    if (row->numChildren() > 0) {
        _container->addChild(std::move(row));
    }
    // Room to scroll the last block clear of the screen's bottom edge.
    _container->setContentHeight(
        static_cast<float>(Constants::stageHeight() + Utils::scaleHeight(EXTRA_CONTENT_HEIGHT)));

    // The tip is added to the screen, not to the container, so it outlives a refill; without the
    // flag each further fill would add another.
    if (!_tipAdded) {
        _tipAdded = true;
        addTip(Loc(Key::TIP_CATEGORIES_1), TIP_POSITION);
    }
    if (!Utils::loadEncryptedBoolean(services().store, StoreKeyConstants::FIRST_RUN_CATEGORIES)) {
        Utils::saveEncryptedBoolean(services().store, StoreKeyConstants::FIRST_RUN_CATEGORIES, true);
        showTips();
    }
}

// The pointer returned is good until the next updateCategories, which disposes the cells.
CategoryComplexCell* CategoriesView::quizCell(int categoryID) const
{
    for (auto* cell : _quizCells) {
        if (cell->id() == categoryID) {
            return cell;
        }
    }
    return nullptr;
}

CategorySimpleCell* CategoriesView::countCell(int categoryID) const
{
    for (auto* cell : _countCells) {
        if (cell->id() == categoryID) {
            return cell;
        }
    }
    return nullptr;
}

void CategoriesView::handleCellTriggered(platform::DataEvent<CategoryCell::Trigger>& event)
{
    const auto category = _child ? _child->getCategorieByID(event.data().id) : nullptr;
    if (category) {
        signalResults.dispatch(category->id);
    }
}

} // namespace kwibo
