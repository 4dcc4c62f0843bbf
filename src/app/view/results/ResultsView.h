#pragma once

#include "app/model/children/CategoryVO.h"
#include "app/model/children/ResultVO.h"
#include "app/view/general/ScreenView.h"

#include <cstdint>
#include <memory>

namespace kwibo::platform {
class DisplayObjectContainer;
class List;
class ListCollection;
class TextField;
} // namespace kwibo::platform

namespace kwibo {

class CategoryHeader;
class SolidColorImage;

// The results screen: for one game category, the results of the past 7
// days per school subject, a header with the category's title and the
// column heads over a list of one row per subject, in the reply's order.
// Quizzes played alone (category 3) are blue, every other category green
// in the header; its rows are green for category 2 and blue otherwise.
class ResultsView : public ScreenView {
public:
    // Design values of the layout.
    static constexpr int TITLE_HEIGHT = 40;
    static constexpr int TITLE_FONT_SIZE = 20;
    static constexpr int BOTTOM_MARGIN = 20;
    static constexpr int EXTRA_CONTENT_HEIGHT = 200;
    static constexpr platform::Point TIP_POSITION{54, 32};

    // What the category id decides.
    struct Choices {
        std::uint32_t headerColor;
        // ResultsItemRenderer's COLOR_BLUE or COLOR_GREEN.
        const char* colorType;
        const char* tipKey;
        const char* firstRunKey;
    };
    static Choices choicesFor(std::int32_t categoryID);

    explicit ResultsView(const ViewServices& services);
    ~ResultsView() override;

    // The header, the empty list and the tip for the category, replacing
    // what an earlier call built. None builds an untitled header.
    void updateCategorie(std::shared_ptr<CategoryVO> category);
    // One row per result, replacing the rows of an earlier call. The first
    // time on a device for the category's kind it shows the tips.
    void updateResults(const ResultList& results);

    // The category the header was built for; null before.
    const std::shared_ptr<CategoryVO>& category() const { return _category; }
    // Null until the header is built.
    platform::List* list() const { return _list; }
    const std::shared_ptr<platform::ListCollection>& collection() const { return _collection; }
    platform::TextField* title() const { return _title; }
    SolidColorImage* headerBlock() const { return _headerBlock; }
    CategoryHeader* header() const { return _header; }

protected:
    HookResult onShowHook(bool reversed) override;
    HookResult onHideHook(bool reversed) override { return slideAndFadeOut(reversed); }

private:
    std::shared_ptr<CategoryVO> _category;
    platform::DisplayObjectContainer* _content = nullptr;
    platform::TextField* _title = nullptr;
    SolidColorImage* _headerBlock = nullptr;
    CategoryHeader* _header = nullptr;
    platform::List* _list = nullptr;
    std::shared_ptr<platform::ListCollection> _collection;
    bool _tipAdded = false;
};

} // namespace kwibo
