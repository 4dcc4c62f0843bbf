#pragma once

#include "platform/signals/Signal.h"
#include "platform/signals/Trackable.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct SDL_Window;

namespace kwibo::platform {

class SystemBrowser;
class WebKitBackend;
class WebView;

// Makes the app's web views and drives them from the frame loop; one per
// window. The frame loop calls pump() every frame and asks
// secondsUntilNextPump() how long it may sleep; the app wires
// backPressed() to the stage's back key.
//
// The backend is chosen from the window (chooseBackend):
//   Embedded  - an X11 window: WebKitGTK pages inside it (its library is
//               loaded and GTK started with the first view; if either
//               cannot be, the host turns to Browser); the engine's web
//               context and processes stop at the pump after the last
//               embedded view was disposed, the next view starts them again;
//   Recording - no window, or SDL's dummy or offscreen driver: nothing is
//               shown or fetched, tests end the loads (RecordingWebView);
//   Browser   - a window without X11 (e.g. Wayland alone): each page opens
//               in the desktop's browser (the one given, which outlives the
//               host) and reports "complete".
//
// The host must go before the SDL window; it disposes every view still
// alive, so none outlives it on the screen.
class WebViewHost : public Trackable {
public:
    enum class Backend { Embedded, Recording, Browser };

    // While an embedded view exists the loop must keep waking up: GTK's
    // drawing and network work arrive without SDL events.
    static constexpr double kEmbeddedPumpSeconds = 1.0 / 60.0;

    WebViewHost(SDL_Window* window, SystemBrowser& browser);
    // A backend of the caller's choosing; Embedded without an X11 window
    // falls back to Browser (with a debug line).
    WebViewHost(Backend backend, SDL_Window* window, SystemBrowser& browser);
    WebViewHost(const WebViewHost&) = delete;
    WebViewHost& operator=(const WebViewHost&) = delete;
    ~WebViewHost() override;

    static Backend chooseBackend(SDL_Window* window);
    Backend backend() const { return backend_; }

    // A new view, not attached, with an empty viewport. Never null.
    std::shared_ptr<WebView> createView();

    // GTK's pending work (embedded backend), then the back key presses and
    // the load outcomes that are due. Never blocks. A pump called from a
    // listener during a pump does nothing.
    void pump();
    // 0 when something waits for the next pump, kEmbeddedPumpSeconds while
    // an embedded view lives, nullopt otherwise (only input can make work).
    std::optional<double> secondsUntilNextPump() const;

    // Escape or the back key pressed while a page had the keyboard (the
    // stage never sees those keys). Dispatched from pump().
    Signal<>& backPressed() { return backPressed_; }

    // Trusts certificates signed by the authority in `caFile` (PEM) for
    // pages on exactly `host`, e.g. a test or demo server; certificate
    // checks stay on for every other host and authority. False (with a
    // debug line) when the file holds no certificate or the host is empty.
    bool trustAuthorityForHost(const std::string& caFile, const std::string& host);

    // Views made here, not yet disposed and still owned by someone, oldest
    // first ("nothing left on the screen" is viewCount() == 0).
    std::vector<std::shared_ptr<WebView>> views() const;
    std::size_t viewCount() const { return views().size(); }
    // The embedded engine is running: from the first embedded view until
    // the pump after the last one was disposed.
    bool engineRunning() const { return engine_ != nullptr; }

private:
    struct Entry {
        std::weak_ptr<WebView> view;
        bool embedded = false;
    };

    void resolveWindow(SDL_Window* window);
    // Lets the engine go once no embedded view is alive.
    void releaseIdleEngine();
    std::shared_ptr<WebView> createEmbedded();

    Backend backend_;
    SystemBrowser& browser_;
    std::string displayName_;
    unsigned long parentWindow_ = 0;
    std::shared_ptr<WebKitBackend> engine_;
    // (CA file, host) pairs, handed to the engine when it starts.
    std::vector<std::pair<std::string, std::string>> authorities_;
    std::vector<Entry> views_;
    int pendingBackPresses_ = 0;
    bool pumping_ = false;
    Signal<> backPressed_;
};

} // namespace kwibo::platform
