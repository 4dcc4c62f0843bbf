#pragma once

#include "app/view/general/ScreenView.h"

#include <memory>

namespace kwibo::platform {
class WebView;
} // namespace kwibo::platform

namespace kwibo {

// A screen whose content is an in-app web page under the navigation bar.
// The web view does not slide with the screen: it shows from the build and
// goes at the start of the hide, so the page disappears before the screen
// has slid out. The busy indicator stays up until a page has loaded; a
// failed load changes nothing (no alert, the indicator stays).
class WebPageScreenView : public ScreenView {
public:
    explicit WebPageScreenView(const ViewServices& services);
    ~WebPageScreenView() override;

    void dispose() override;

    // From the build until the hide; null otherwise.
    const std::shared_ptr<platform::WebView>& webView() const { return _webView; }

protected:
    // Shows the busy indicator, puts the web view on the screen (built
    // without folders, the page shows before the screen has slid in), then
    // the base's build.
    void onInitCompleteHook() override;
    HookResult onShowHook(bool reversed) override;
    HookResult onHideHook(bool reversed) override;

private:
    void disposeWebView();

    std::shared_ptr<platform::WebView> _webView;
};

} // namespace kwibo
