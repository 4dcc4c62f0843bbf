#pragma once

#include "platform/webview/WebView.h"

#include <string>
#include <vector>

namespace kwibo::platform {

// The web view where there is no display (SDL's dummy or offscreen driver,
// a headless framework): nothing is shown or fetched; it records what the
// screen asked for, and a test ends each load with "complete" or "error"
// (reported, as always, by the host's next pump).
class RecordingWebView final : public WebView {
public:
    RecordingWebView() = default;
    ~RecordingWebView() override;

    // Every accepted address, in the order asked.
    const std::vector<std::string>& loads() const { return loads_; }
    // The viewport the window system would get while attached; empty
    // otherwise (never attached, or disposed).
    WebViewport::Pixels shownPixels() const { return shown_; }

    // End the current load; false (and nothing happens) when none is in
    // flight, e.g. after dispose.
    bool completeLoad();
    bool failLoad(std::string message = "load failed");
    // The page goes to `url` (a link, a form, a script, a redirect): let
    // through (true) when it stays on the page's site, else refused as the
    // real web view refuses it.
    bool navigate(const std::string& url);

protected:
    void show(const WebViewport::Pixels& pixels) override { shown_ = pixels; }
    void move(const WebViewport::Pixels& pixels) override { shown_ = pixels; }
    void startLoad(const std::string& url) override { loads_.push_back(url); }
    void release() override { shown_ = {}; }

private:
    std::vector<std::string> loads_;
    WebViewport::Pixels shown_;
};

} // namespace kwibo::platform
