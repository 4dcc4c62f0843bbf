#pragma once

#include "app/model/children/ChildVO.h"
#include "app/view/categories/CategoryCell.h"
#include "app/view/general/ScreenView.h"
#include "platform/events/DataEvent.h"
#include "platform/signals/Signal.h"

#include <memory>
#include <vector>

namespace kwibo::platform {
class ScrollContainer;
class TextField;
} // namespace kwibo::platform

namespace kwibo {

class CategoryComplexCell;
class CategorySimpleCell;

// The categories screen: for one child, the activity of the past 7 days
// per game category. The two quiz categories (quizzes played alone, id 3,
// and against others, id 2) get full-width blocks that open their results
// when tapped; categories 4 and 5 share the bottom row as single counts;
// other categories are not shown. A category the child lacks gets no block.
class CategoriesView : public ScreenView {
public:
    // Design values of the layout.
    static constexpr int TITLE_HEIGHT = 40;
    static constexpr int TITLE_FONT_SIZE = 20;
    static constexpr int BOTTOM_MARGIN = 20;
    static constexpr int EXTRA_CONTENT_HEIGHT = 100;
    static constexpr platform::Point TIP_POSITION{54, 78};

    explicit CategoriesView(const ViewServices& services);
    ~CategoriesView() override;

    // Builds the content from the child's categories, replacing what an
    // earlier call built. The first time on a device it shows the tips.
    void updateCategories(std::shared_ptr<ChildVO> child);

    // The child the screen was last filled from; null before.
    const std::shared_ptr<ChildVO>& child() const { return _child; }
    // Null until filled.
    platform::ScrollContainer* container() const { return _container; }
    platform::TextField* title() const { return _title; }
    // The block of a category id, null when the screen shows none for it.
    CategoryComplexCell* quizCell(int categoryID) const;
    CategorySimpleCell* countCell(int categoryID) const;

    // A quiz block was tapped: the id of its category.
    platform::Signal<int> signalResults;

protected:
    HookResult onShowHook(bool reversed) override { return slideAndFadeIn(reversed); }
    HookResult onHideHook(bool reversed) override { return slideAndFadeOut(reversed); }

private:
    void handleCellTriggered(platform::DataEvent<CategoryCell::Trigger>& event);

    std::shared_ptr<ChildVO> _child;
    platform::ScrollContainer* _container = nullptr;
    platform::TextField* _title = nullptr;
    std::vector<CategoryComplexCell*> _quizCells;
    std::vector<CategorySimpleCell*> _countCells;
    bool _tipAdded = false;
};

} // namespace kwibo
