#pragma once

#include "app/view/general/ScreenView.h"

#include <memory>
#include <string>

namespace kwibo::platform {
class WebView;
} // namespace kwibo::platform

namespace kwibo {

// The market's lost-password page of the platform's website, in an in-app
// web view under the navigation bar. The web view does not slide with the
// screen: it shows from the build and goes at the start of the hide, so the
// page disappears before the screen has slid out. The busy indicator stays
// up until the page has loaded (a failed load leaves it up).
class ForgotPasswordView : public ScreenView {
public:
    ForgotPasswordView();
    ~ForgotPasswordView() override;

    // The address load() opens: the demo run's API base URL followed by the
    // page's path when the runtime has one, else the stored market's
    // website (the us one for no market or an unknown one) followed by it.
    static std::string lostPasswordUrl();

    // Loads the page; before the build or after the hide it does nothing.
    void load();

    void dispose() override;

    // From the build until the hide; null otherwise.
    const std::shared_ptr<platform::WebView>& webView() const { return _webView; }

protected:
    void onInitCompleteHook() override;
    HookResult onShowHook(bool reversed) override;
    HookResult onHideHook(bool reversed) override;

private:
    void handleWebViewComplete();
    void disposeWebView();

    std::shared_ptr<platform::WebView> _webView;
};

} // namespace kwibo
