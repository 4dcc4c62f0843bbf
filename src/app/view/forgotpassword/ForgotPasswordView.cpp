#include "app/view/forgotpassword/ForgotPasswordView.h"

#include "app/model/constants/StoreKeyConstants.h"
#include "app/model/constants/WebsiteConstants.h"
#include "app/view/utils/Utils.h"
#include "app/view/utils/WebViewArea.h"
#include "platform/runtime/Runtime.h"
#include "platform/webview/WebView.h"
#include "platform/webview/WebViewHost.h"

#include <optional>

namespace kwibo {

ForgotPasswordView::ForgotPasswordView() = default;

ForgotPasswordView::~ForgotPasswordView()
{
    disposeWebView();
}

std::string ForgotPasswordView::lostPasswordUrl()
{
    const auto& apiUrl = platform::Runtime::current().apiUrlOverride();
    if (apiUrl) {
        // The runtime has checked it is https and ends in '/'.
        return *apiUrl + WebsiteConstants::LOST_PASSWORD_PATH;
    }
    const std::optional<std::string> market = Utils::loadEncryptedString(StoreKeyConstants::COUNTRY);
    return WebsiteConstants::websiteFor(market.value_or("")) + WebsiteConstants::LOST_PASSWORD_PATH;
}

void ForgotPasswordView::onInitCompleteHook()
{
    showLoader();
    _webView = platform::Runtime::current().webViews().createView();
    _webView->attach();
    _webView->setViewport(WebViewArea::underNavBar());
    _webView->addEventListener(platform::WebView::COMPLETE, [this](platform::Event&) { handleWebViewComplete(); });
    // A failed load changes nothing: the page shows what it can, the busy
    // indicator stays until the parent leaves.
    _webView->addEventListener(platform::WebView::ERROR, [](platform::Event&) {});
    ScreenView::onInitCompleteHook();
}

void ForgotPasswordView::load()
{
    if (_webView) {
        _webView->loadURL(lostPasswordUrl());
    }
}

void ForgotPasswordView::handleWebViewComplete()
{
    hideLoader();
}

ScreenView::HookResult ForgotPasswordView::onShowHook(bool reversed)
{
    return slideIn(reversed);
}

ScreenView::HookResult ForgotPasswordView::onHideHook(bool reversed)
{
    disposeWebView();
    return slideOut(reversed);
}

void ForgotPasswordView::dispose()
{
    hideLoader();
    // A screen disposed without a hide (a cleared stack) takes its page along.
    disposeWebView();
    ScreenView::dispose();
}

void ForgotPasswordView::disposeWebView()
{
    if (_webView) {
        auto view = std::move(_webView);
        _webView.reset();
        view->dispose();
    }
}

} // namespace kwibo
