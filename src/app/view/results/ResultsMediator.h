#pragma once

#include "app/model/children/CategoryVO.h"
#include "app/view/general/WebRequestMediator.h"
#include "app/view/results/ResultsView.h"

#include <cstdint>
#include <memory>

namespace kwibo {

// Fetches the selected category's results for the results screen. The
// screen keeps to the category it was opened for: a success fills it only
// once that category's results are there, so a late reply for a category
// tapped earlier does not, and a failure counts only when it names that
// child and category.
class ResultsMediator : public WebRequestMediator<ResultsView> {
public:
    static constexpr const char* FOLDER = "results/icons";

protected:
    void onRegister() override;
    bool isOwnFailure(const WebServiceResultVO& result) const override
    {
        return result.childID == _childID && result.categoryID == (_category ? _category->id : 0);
    }

private:
    void handleInitComplete();
    void handleResultsSuccess(VanillaEvent& event);

    // The category the request was made for.
    std::shared_ptr<CategoryVO> _category;
    // The child the request was made for.
    std::int32_t _childID = 0;
};

} // namespace kwibo
