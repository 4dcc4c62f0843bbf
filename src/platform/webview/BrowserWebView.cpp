/*
 * Hands each page to the desktop's browser and reports the load's outcome at once, from whether
 * opening it succeeded.
 */
#include "platform/webview/BrowserWebView.h"

#include "platform/device/SystemBrowser.h"

namespace kwibo::platform {

BrowserWebView::~BrowserWebView()
{
    dispose();
}

void BrowserWebView::startLoad(const std::string& url)
{
    if (browser_.open(url)) {
        loadSucceeded();
    } else {
        loadFailed("the desktop's browser could not be started");
    }
}

} // namespace kwibo::platform
