#pragma once

#include "platform/events/EventDispatcher.h"
#include "platform/webview/PageSite.h"
#include "platform/webview/WebViewport.h"

#include <deque>
#include <optional>
#include <string>

namespace kwibo::platform {

class WebViewHost;

// An in-app web page above the whole display list, made by a WebViewHost.
// It does not follow the display list: it stays at its viewport, in screen
// pixels, whatever the stage does.
//
// Events, only ever from the host's pump() (so listeners may be added after
// loadURL), at most one per loadURL: "complete" (a plain Event of type
// COMPLETE) when the page has loaded, or "error" (a WebViewErrorEvent) when
// it could not. A new loadURL replaces the outcome of one not yet reported.
//
// The page is held to the site of the address it was asked to load (see
// PageSite): a navigation anywhere else, a redirect included, is refused and
// plain-http content in the page is blocked. Each refusal is an "error" with
// a debug line naming the address, the load's outcome while it loads, one
// more "error" after it; the page stays as it was. Navigations that stay on
// the site report nothing.
//
// dispose() takes it off the screen at once, stops its load and silences
// it for good; it is safe to call twice, mid-load and from a listener. The
// owner holds the shared_ptr; dropping the last one disposes it too.
class WebView : public EventDispatcher {
public:
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* ERROR = "error";

    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;
    ~WebView() override;

    // Puts it on the screen at its viewport (nothing shows while the
    // viewport is empty). A second call does nothing.
    void attach();
    bool isAttached() const { return attached_; }

    // A rectangle in screen pixels; fractions are rounded per edge for the
    // window system (WebViewport::pixels). Not finite or a negative size:
    // refused with a debug line, the viewport stays as it was.
    void setViewport(const WebViewport& viewport);
    void setViewport(double x, double y, double width, double height) { setViewport({x, y, width, height}); }
    const WebViewport& viewport() const { return viewport_; }

    // Screen pixels per CSS pixel, as a phone's web view follows the
    // screen's density (1 until set). Not finite or not above 0: refused
    // with a debug line, the zoom stays as it was.
    void setPageZoom(double zoom);
    double pageZoom() const { return pageZoom_; }

    // Starts loading an http or https address. Anything else (empty, another
    // scheme, spaces or control characters, user information) is refused:
    // an "error" follows on the next pump and nothing is loaded.
    void loadURL(const std::string& url);
    // The last address asked for.
    const std::string& url() const { return url_; }
    // Between an accepted loadURL and the moment its outcome is known.
    bool isLoading() const { return loading_; }

    void dispose();
    bool isDisposed() const { return disposed_; }

protected:
    WebView() = default;

    // What a backend does; never called once disposed. Each backend's
    // destructor calls dispose() (the base's destructor cannot reach it).
    virtual void show(const WebViewport::Pixels& pixels) = 0;
    virtual void move(const WebViewport::Pixels& pixels) = 0;
    virtual void startLoad(const std::string& url) = 0;
    // Backends that draw no page ignore it.
    virtual void applyPageZoom(double /*zoom*/) {}
    // Off the screen now; no callback of the engine reaches the view again.
    virtual void release() = 0;

    // The current load's outcome, reported on the host's next pump; ignored
    // when no load is in flight.
    void loadSucceeded();
    void loadFailed(std::string message);

    // Whether the page may go to `url`: false before any accepted loadURL.
    bool allowsAddress(const std::string& url) const;
    // The backend stopped the page from reaching `url`: the load fails, or
    // an "error" follows after it has ended.
    void addressRefused(const std::string& url);

private:
    friend class WebViewHost;

    struct Outcome {
        bool complete = false;
        std::string message;
    };

    bool hasPendingOutcome() const { return !pending_.empty(); }
    // Dispatches the pending outcomes, if any, oldest first. The caller holds a reference.
    void deliverPendingOutcome();

    WebViewport viewport_;
    double pageZoom_ = 1.0;
    std::string url_;
    std::optional<PageSite> site_;
    std::deque<Outcome> pending_;
    // loadURL calls so far.
    unsigned loads_ = 0;
    bool attached_ = false;
    bool loading_ = false;
    bool disposed_ = false;
};

} // namespace kwibo::platform
