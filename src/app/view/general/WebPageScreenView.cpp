#include "app/view/general/WebPageScreenView.h"

#include "app/model/constants/Constants.h"
#include "app/view/general/WebViewArea.h"
#include "platform/webview/WebView.h"
#include "platform/webview/WebViewHost.h"

#include <utility>

namespace kwibo {

WebPageScreenView::WebPageScreenView(const ViewServices& services) : ScreenView(services) {}

WebPageScreenView::~WebPageScreenView()
{
    disposeWebView();
}

void WebPageScreenView::onInitCompleteHook()
{
    showLoader();
    _webView = services().webViews.createView();
    _webView->attach();
    _webView->setViewport(WebViewArea::underNavBar());
    // The page's CSS pixel is the stage's point, as the app's own texts are.
    _webView->setPageZoom(Constants::stageScaleFactor());
    _webView->addEventListener(platform::WebView::COMPLETE, [this](platform::Event&) { hideLoader(); });
    _webView->addEventListener(platform::WebView::ERROR, [](platform::Event&) {});
    ScreenView::onInitCompleteHook();
}

ScreenView::HookResult WebPageScreenView::onShowHook(bool reversed)
{
    return slideIn(reversed);
}

ScreenView::HookResult WebPageScreenView::onHideHook(bool reversed)
{
    disposeWebView();
    return slideOut(reversed);
}

void WebPageScreenView::dispose()
{
    hideLoader();
    // A screen disposed without a hide (a cleared stack) takes its page along.
    disposeWebView();
    ScreenView::dispose();
}

void WebPageScreenView::disposeWebView()
{
    if (auto view = std::exchange(_webView, nullptr)) {
        view->dispose();
    }
}

} // namespace kwibo
