/*
 * Holds the state rules the backends share: requests are checked here, and only accepted ones
 * reach the virtual hooks. A load's result takes two steps: the backend stores it in pending_, and
 * the host's pump later dispatches it.
 */
#include "platform/webview/WebView.h"

#include "platform/debug/DebugConsole.h"
#include "platform/device/SystemBrowser.h"
#include "platform/webview/WebViewErrorEvent.h"

#include <cmath>
#include <utility>

namespace kwibo::platform {

WebView::~WebView() = default;

void WebView::attach()
{
    if (disposed_ || attached_) {
        return;
    }
    attached_ = true;
    show(viewport_.pixels());
}

void WebView::setViewport(const WebViewport& viewport)
{
    if (!viewport.valid()) {
        DebugConsole::line("WebView: viewport refused: not finite or of negative size");
        return;
    }
    if (disposed_ || viewport == viewport_) {
        viewport_ = viewport;
        return;
    }
    // Compared after rounding: x going from 10.1 to 10.2 at width 100 gives left 10, width 100
    // both times, so the new value is stored but the window stays put.
    const bool moved = viewport.pixels() != viewport_.pixels();
    viewport_ = viewport;
    if (attached_ && moved) {
        move(viewport_.pixels());
    }
}

void WebView::setPageZoom(double zoom)
{
    if (!std::isfinite(zoom) || zoom <= 0.0) {
        DebugConsole::line("WebView: page zoom refused: not finite or not above 0");
        return;
    }
    if (disposed_ || zoom == pageZoom_) {
        return;
    }
    pageZoom_ = zoom;
    applyPageZoom(zoom);
}

void WebView::loadURL(const std::string& url)
{
    if (disposed_) {
        DebugConsole::line("WebView: loadURL on a disposed view ignored");
        return;
    }
    // Kept even when the address is refused below.
    url_ = url;
    // A load not yet reported is superseded by this one.
    pending_.reset();
    // The same rule as for links handed to the desktop's browser; the
    // address itself stays out of the debug line.
    if (const auto reason = SystemBrowser::refusalReason(url); !reason.empty()) {
        DebugConsole::line("WebView: address refused: " + reason);
        loading_ = false;
        pending_ = Outcome{false, "address refused: " + reason};
        return;
    }
    // Set before startLoad(), because a backend may call loadFailed() inside it, and a report is
    // ignored while loading_ is false.
    loading_ = true;
    startLoad(url);
}

void WebView::dispose()
{
    if (disposed_) {
        return;
    }
    // Set before release(), so a nested dispose() or a late report from the backend returns at
    // once.
    disposed_ = true;
    attached_ = false;
    loading_ = false;
    pending_.reset();
    release();
    // Listeners often hold their owner; nothing can reach them any more.
    removeAllEventListeners();
}

void WebView::loadSucceeded()
{
    // The first report clears loading_, so a second one for the same load is dropped.
    if (disposed_ || !loading_) {
        return;
    }
    loading_ = false;
    pending_ = Outcome{true, {}};
}

void WebView::loadFailed(std::string message)
{
    if (disposed_ || !loading_) {
        return;
    }
    loading_ = false;
    pending_ = Outcome{false, std::move(message)};
}

void WebView::deliverPendingOutcome()
{
    if (disposed_ || !pending_) {
        return;
    }
    // Taken out before the dispatch: a listener may call loadURL(), and the outcome that stores
    // must survive for the next pump.
    Outcome outcome = std::move(*pending_);
    pending_.reset();
    if (outcome.complete) {
        dispatchEvent(Event(COMPLETE));
    } else {
        dispatchEvent(WebViewErrorEvent(std::move(outcome.message)));
    }
}

} // namespace kwibo::platform
