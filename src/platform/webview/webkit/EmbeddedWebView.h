#pragma once

#include "platform/webview/WebView.h"

#include <functional>
#include <memory>
#include <string>

namespace kwibo::platform {

class WebKitEngine;

// The real web view: a WebKitGTK page in a borderless GTK window that is
// made a child X11 window of the SDL window, at the viewport. GTK does its
// work inside the host's pump(). A click in the page gives it the keyboard;
// Escape and the back key pressed there go to `onBackKey` instead, so the
// app's back handling still works.
//
// Load outcomes follow WebKit's load events with its traps closed: the
// finished load of WebKit's own error page after a failure is no
// "complete"; a port WebKit blocks (it shows about:blank and reports no
// failure) is an "error"; a certificate that an authority trusted for the
// page's host signed is allowed for that host and the page loaded again.
class EmbeddedWebView final : public WebView {
public:
    EmbeddedWebView(std::shared_ptr<WebKitEngine> engine, std::function<void()> onBackKey);
    ~EmbeddedWebView() override;

    // The view's X11 window, 0 once disposed (tests look it up on the server).
    unsigned long nativeWindow() const;

protected:
    void show(const WebViewport::Pixels& pixels) override;
    void move(const WebViewport::Pixels& pixels) override;
    void startLoad(const std::string& url) override;
    void applyPageZoom(double zoom) override;
    void release() override;

private:
    struct Native;
    friend struct Native;

    std::unique_ptr<Native> native_;
};

} // namespace kwibo::platform
