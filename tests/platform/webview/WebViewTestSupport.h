/*
 * Collects the outcomes a view reports, through listeners for COMPLETE and ERROR, in a log the
 * test can read.
 */
#pragma once

#include "platform/webview/WebView.h"
#include "platform/webview/WebViewErrorEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace kwibo::testing {

// What a view reported, kept apart from the view so it outlives it.
struct ViewLog {
    std::vector<std::string> events;
    std::string message;

    bool ended() const { return !events.empty(); }
};

inline std::shared_ptr<ViewLog> record(platform::WebView& view)
{
    using namespace platform;
    auto log = std::make_shared<ViewLog>();
    // Both listeners share ownership of the log, so it stays valid whichever of view and test goes
    // first.
    view.addEventListener(WebView::COMPLETE, [log](Event& e) { log->events.push_back(e.type()); });
    view.addEventListener(WebView::ERROR, [log](Event& e) {
        log->events.push_back(e.type());
        if (auto* error = dynamic_cast<WebViewErrorEvent*>(&e)) {
            log->message = error->message();
        }
    });
    return log;
}

} // namespace kwibo::testing
