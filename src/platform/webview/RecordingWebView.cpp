/*
 * Stands in for a real engine: the caller ends loads and requests navigations by hand, and the
 * base class queues the outcomes.
 */
#include "platform/webview/RecordingWebView.h"

#include <utility>

namespace kwibo::platform {

RecordingWebView::~RecordingWebView()
{
    dispose();
}

bool RecordingWebView::completeLoad()
{
    if (!isLoading()) {
        return false;
    }
    loadSucceeded();
    return true;
}

bool RecordingWebView::failLoad(std::string message)
{
    if (!isLoading()) {
        return false;
    }
    loadFailed(std::move(message));
    return true;
}

bool RecordingWebView::navigate(const std::string& url)
{
    if (isDisposed()) {
        return false;
    }
    if (!allowsAddress(url)) {
        // During a load this also ends it as failed, so a later completeLoad() returns false.
        addressRefused(url);
        return false;
    }
    return true;
}

} // namespace kwibo::platform
