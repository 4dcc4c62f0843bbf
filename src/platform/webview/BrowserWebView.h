#pragma once

#include "platform/webview/WebView.h"

#include <string>

namespace kwibo::platform {

class SystemBrowser;

// The web view where no X display can host a page (a windowed run without
// X11): each load opens in the desktop's browser and reports "complete"
// once handed over ("error" when the browser could not be started), so the
// screen behaves as with a page of its own. Nothing is shown in the app.
class BrowserWebView final : public WebView {
public:
    // `browser` outlives the view (the host's).
    explicit BrowserWebView(SystemBrowser& browser) : browser_(browser) {}
    ~BrowserWebView() override;

protected:
    void show(const WebViewport::Pixels&) override {}
    void move(const WebViewport::Pixels&) override {}
    void startLoad(const std::string& url) override;
    void release() override {}

private:
    SystemBrowser& browser_;
};

} // namespace kwibo::platform
