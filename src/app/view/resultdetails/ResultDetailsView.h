#pragma once

#include "app/view/general/WebPageScreenView.h"

#include <cstdint>
#include <string>

namespace kwibo {

// The frame for the details of one of the active child's results, in the
// in-app web view under the navigation bar. No page of result details
// exists yet: nothing is loaded, so the busy indicator stays up until the
// screen goes.
class ResultDetailsView : public WebPageScreenView {
public:
    using WebPageScreenView::WebPageScreenView;

    // Where the details of that child's result would load; it does nothing.
    void loadDetails(const std::string& childID, std::int32_t resultID);
};

} // namespace kwibo
