/*
 * Picks a backend for the window, makes views with it and drives them from pump(). Engine
 * callbacks and views only queue work (back presses as a count, outcomes inside each view), and
 * pump() turns that into listener calls, then drops an engine that no live embedded view needs.
 * Views are held weakly, so their owners decide how long they live. A backend of Embedded can
 * change to Browser, at construction or when the engine fails to start, and it does not change
 * back.
 */
#include "platform/webview/WebViewHost.h"

#include "platform/debug/DebugConsole.h"
#include "platform/webview/BrowserWebView.h"
#include "platform/webview/RecordingWebView.h"
#include "platform/webview/WebKitBackend.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

// Last: it brings Xlib and its macros.
#include <SDL.h>
#include <SDL_syswm.h>

namespace kwibo::platform {

namespace {

bool headlessDriver()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL returns null when no video driver has been initialised, which counts as headless too.
    return driver == nullptr || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

bool x11Window(SDL_Window* window, SDL_SysWMinfo& info)
{
    // SDL reads the version from the struct before filling it, so it must be set before the call.
    SDL_VERSION(&info.version);
    return window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

const char* backendName(WebViewHost::Backend backend)
{
    switch (backend) {
    case WebViewHost::Backend::Embedded:
        return "embedded";
    case WebViewHost::Backend::Recording:
        return "recording";
    case WebViewHost::Backend::Browser:
        return "system browser";
    }
    return "?";
}

} // namespace

WebViewHost::Backend WebViewHost::chooseBackend(SDL_Window* window)
{
    if (window == nullptr || headlessDriver()) {
        return Backend::Recording;
    }
    SDL_SysWMinfo info;
    return x11Window(window, info) ? Backend::Embedded : Backend::Browser;
}

WebViewHost::WebViewHost(SDL_Window* window, SystemBrowser& browser)
    : WebViewHost(chooseBackend(window), window, browser)
{}

WebViewHost::WebViewHost(Backend backend, SDL_Window* window, SystemBrowser& browser)
    : backend_(backend), browser_(browser)
{
    if (backend_ == Backend::Embedded) {
        resolveWindow(window);
    }
    // Logged after resolveWindow(), which may have changed the backend, so the line names the one
    // in effect.
    DebugConsole::line(std::string("WebView: ") + backendName(backend_) + " backend");
}

WebViewHost::~WebViewHost()
{
    // Runs while engine_ and the other members still exist, because members are destroyed only
    // after this body. views() returns owning pointers, so a view stays valid even if dispose()
    // drops the listener that owned it.
    for (const auto& view : views()) {
        view->dispose();
    }
}

void WebViewHost::resolveWindow(SDL_Window* window)
{
    SDL_SysWMinfo info;
    if (!x11Window(window, info)) {
        DebugConsole::line("WebView: no X11 window to hold pages; they open in the desktop's browser");
        backend_ = Backend::Browser;
        return;
    }
    parentWindow_ = static_cast<unsigned long>(info.info.x11.window);
    const char* name = info.info.x11.display != nullptr ? DisplayString(info.info.x11.display) : nullptr;
    displayName_ = name != nullptr ? name : "";
}

std::shared_ptr<WebView> WebViewHost::createView()
{
    std::shared_ptr<WebView> view;
    bool embedded = false;
    if (backend_ == Backend::Embedded) {
        view = createEmbedded();
        embedded = view != nullptr;
    }
    if (view == nullptr) {
        // Read again because createEmbedded() may just have switched backend_ to Browser. If the
        // engine runs but returns no view, this one view goes to the browser and is recorded as
        // not embedded.
        if (backend_ == Backend::Recording) {
            view = std::make_shared<RecordingWebView>();
        } else {
            view = std::make_shared<BrowserWebView>(browser_);
        }
    }
    // Dead entries are removed only here; the other methods skip them.
    std::erase_if(views_, [](const Entry& e) {
        auto v = e.view.lock();
        return v == nullptr || v->isDisposed();
    });
    views_.push_back({view, embedded});
    return view;
}

std::shared_ptr<WebView> WebViewHost::createEmbedded()
{
    if (engine_ == nullptr) {
        engine_ = WebKitBackend::start(displayName_, parentWindow_);
        if (engine_ == nullptr) {
            DebugConsole::line("WebView: pages open in the desktop's browser instead");
            backend_ = Backend::Browser;
            return nullptr;
        }
        // An engine started again after an idle stop knows none of the earlier authorities, so the
        // whole list is handed over at each start, before its first view.
        for (const auto& [caFile, host] : authorities_) {
            engine_->addAuthority(caFile, host);
        }
    }
    // The press is only counted here; pump() dispatches it later, outside the engine's callback.
    return engine_->createView([this] { ++pendingBackPresses_; });
}

void WebViewHost::pump()
{
    if (pumping_) {
        return;
    }
    // A listener may destroy the host, which expires this token. From then on no member may be
    // touched, so it is checked after each dispatch and before Reset clears the flag.
    const auto alive = lifetimeToken();
    pumping_ = true;
    struct Reset {
        WebViewHost* host;
        std::weak_ptr<void> alive;
        ~Reset()
        {
            if (!alive.expired()) {
                host->pumping_ = false;
            }
        }
    } reset{this, alive};

    if (engine_ != nullptr) {
        engine_->pump();
    }
    // GTK's callbacks only queued; listeners run here, free to dispose
    // views or even the host.
    while (pendingBackPresses_ > 0) {
        // Counted down before dispatching, so a press is not delivered twice if a listener throws.
        --pendingBackPresses_;
        backPressed_.dispatch();
        if (alive.expired()) {
            return;
        }
    }
    // The loop walks a snapshot of owning pointers: a listener can create views or drop the last
    // outside reference without disturbing it. A view disposed meanwhile delivers nothing.
    for (const auto& view : views()) {
        view->deliverPendingOutcome();
        if (alive.expired()) {
            return;
        }
    }
    // Comes after the listeners, so a page they close frees the engine in this same pump, while a
    // page they open in its place keeps it running.
    releaseIdleEngine();
}

void WebViewHost::releaseIdleEngine()
{
    if (engine_ == nullptr) {
        return;
    }
    for (const auto& entry : views_) {
        if (auto view = entry.view.lock(); entry.embedded && view != nullptr && !view->isDisposed()) {
            return;
        }
    }
    // No page left: the web context goes, and with it the engine's web and
    // network processes and what they hold; the next page starts a new one.
    engine_.reset();
    // Must follow the reset: the engine's memory has to be freed before the heap can be trimmed.
    WebKitBackend::releaseIdlePages();
}

std::optional<double> WebViewHost::secondsUntilNextPump() const
{
    if (pendingBackPresses_ > 0) {
        return 0.0;
    }
    bool embeddedAlive = false;
    for (const auto& entry : views_) {
        auto view = entry.view.lock();
        if (view == nullptr || view->isDisposed()) {
            continue;
        }
        if (view->hasPendingOutcome()) {
            return 0.0;
        }
        // Recording and browser views do not need regular wake-ups; only their queued outcomes do,
        // and those returned 0 above.
        embeddedAlive = embeddedAlive || entry.embedded;
    }
    if (engine_ != nullptr && engine_->hasPendingWork()) {
        return 0.0;
    }
    return embeddedAlive ? std::optional<double>(kEmbeddedPumpSeconds) : std::nullopt;
}

bool WebViewHost::trustAuthorityForHost(const std::string& caFile, const std::string& host)
{
    if (host.empty()) {
        DebugConsole::line("WebView: an authority needs the host it is trusted for");
        return false;
    }
    std::ifstream file(caFile);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (text.find("-----BEGIN CERTIFICATE-----") == std::string::npos) {
        DebugConsole::line("WebView: no certificate in the authority file");
        return false;
    }
    // Kept even when an engine is running, since the next one started needs it as well.
    authorities_.emplace_back(caFile, host);
    if (engine_ != nullptr) {
        return engine_->addAuthority(caFile, host);
    }
    // Without a running engine, true means only that the file looked like a certificate and the
    // pair was stored; the engine sees it when it starts.
    return true;
}

std::vector<std::shared_ptr<WebView>> WebViewHost::views() const
{
    std::vector<std::shared_ptr<WebView>> live;
    for (const auto& entry : views_) {
        if (auto view = entry.view.lock(); view != nullptr && !view->isDisposed()) {
            live.push_back(std::move(view));
        }
    }
    return live;
}

} // namespace kwibo::platform
