/*
 * Picks the site that serves the lost-password page, the runtime's override or the stored market's
 * website, and opens the page there in the web view.
 */
#include "app/view/forgotpassword/ForgotPasswordView.h"

#include "app/model/constants/StoreKeyConstants.h"
#include "app/model/constants/WebsiteConstants.h"
#include "app/view/utils/Utils.h"
#include "platform/webview/WebView.h"

#include <optional>

namespace kwibo {

std::string ForgotPasswordView::lostPasswordUrl() const
{
    const auto& apiUrl = services().apiUrlOverride;
    if (apiUrl) {
        // The runtime has checked it is https and ends in '/'.
        return *apiUrl + WebsiteConstants::LOST_PASSWORD_PATH;
    }
    // Read from the store at each call, not kept, so a later load follows a market stored since.
    const std::optional<std::string> market = Utils::loadEncryptedString(services().store, StoreKeyConstants::COUNTRY);
    return WebsiteConstants::websiteFor(market.value_or("")) + WebsiteConstants::LOST_PASSWORD_PATH;
}

void ForgotPasswordView::load()
{
    if (webView()) {
        webView()->loadURL(lostPasswordUrl());
    }
}

} // namespace kwibo
