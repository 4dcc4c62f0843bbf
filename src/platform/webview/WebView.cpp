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
    url_ = url;
    ++loads_;
    // A load not yet reported is superseded by this one.
    pending_.clear();
    // The same rule as for links handed to the desktop's browser; the
    // address itself stays out of the debug line.
    if (const auto reason = SystemBrowser::refusalReason(url); !reason.empty()) {
        DebugConsole::line("WebView: address refused: " + reason);
        loading_ = false;
        site_.reset();
        pending_.push_back(Outcome{false, "address refused: " + reason});
        return;
    }
    site_ = PageSite::of(url);
    loading_ = true;
    startLoad(url);
}

void WebView::dispose()
{
    if (disposed_) {
        return;
    }
    disposed_ = true;
    attached_ = false;
    loading_ = false;
    pending_.clear();
    release();
    // Listeners often hold their owner; nothing can reach them any more.
    removeAllEventListeners();
}

void WebView::loadSucceeded()
{
    if (disposed_ || !loading_) {
        return;
    }
    loading_ = false;
    pending_.push_back(Outcome{true, {}});
}

void WebView::loadFailed(std::string message)
{
    if (disposed_ || !loading_) {
        return;
    }
    loading_ = false;
    pending_.push_back(Outcome{false, std::move(message)});
}

bool WebView::allowsAddress(const std::string& url) const
{
    return site_ && site_->allows(url);
}

void WebView::addressRefused(const std::string& url)
{
    if (disposed_) {
        return;
    }
    DebugConsole::line("WebView: refused " + PageSite::redacted(url) + " (off the page's site or not https)");
    std::string message = "refused an address off the page's site";
    if (loading_) {
        loadFailed(std::move(message));
    } else if (pending_.empty() || pending_.back().complete) {
        // A page that keeps trying gets one "error" per pump, not one per try.
        pending_.push_back(Outcome{false, std::move(message)});
    }
}

void WebView::deliverPendingOutcome()
{
    // What a listener causes waits for the next pump; a dispose or a new
    // load from a listener drops the rest.
    std::deque<Outcome> due;
    due.swap(pending_);
    const unsigned loads = loads_;
    while (!disposed_ && loads == loads_ && !due.empty()) {
        Outcome outcome = std::move(due.front());
        due.pop_front();
        if (outcome.complete) {
            dispatchEvent(Event(COMPLETE));
        } else {
            dispatchEvent(WebViewErrorEvent(std::move(outcome.message)));
        }
    }
}

} // namespace kwibo::platform
