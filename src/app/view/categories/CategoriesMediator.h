#pragma once

#include "app/view/categories/CategoriesView.h"
#include "app/view/general/WebRequestMediator.h"

#include <cstdint>
#include <memory>

namespace kwibo {

// Fetches the active child's categories for the categories screen and opens
// the results of a tapped quiz category. The screen keeps to the child it
// was opened for: a success fills it only once that child's categories are
// there (a late reply for another child does not), a failure counts only
// when it names that child, and a tap takes the
// category from that child as the children list holds it now.
class CategoriesMediator : public WebRequestMediator<CategoriesView> {
public:
    static constexpr const char* FOLDER = "categories/icons";

protected:
    void onRegister() override;
    bool isOwnFailure(const WebServiceResultVO& result) const override { return result.childID == _childID; }

private:
    void handleInitComplete();
    void handleCategoriesSuccess(VanillaEvent& event);
    void handleResults(int categoryID);

    // The child the request was made for; 0 before.
    std::int32_t _childID = 0;
};

} // namespace kwibo
