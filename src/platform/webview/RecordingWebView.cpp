/*
 * Lets a caller decide how a pending load ends; both ways check isLoading() before reporting.
 */
#include "platform/webview/RecordingWebView.h"

#include <utility>

namespace kwibo::platform {

// Disposed here because a base destructor could no longer reach the release() override.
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

} // namespace kwibo::platform
