#pragma once

#include "app/view/general/WebPageScreenView.h"

#include <string>

namespace kwibo {

// The market's lost-password page of the platform's website, in the in-app
// web view under the navigation bar. The parent resets the password there;
// the app reads nothing back.
class ForgotPasswordView : public WebPageScreenView {
public:
    using WebPageScreenView::WebPageScreenView;

    // The address load() opens: the demo run's API base URL followed by the
    // page's path when the runtime has one, else the stored market's
    // website (the us one for no market or an unknown one) followed by it.
    std::string lostPasswordUrl() const;

    // Loads the page; before the build or after the hide it does nothing.
    void load();
};

} // namespace kwibo
