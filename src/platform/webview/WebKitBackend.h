#pragma once

#include <functional>
#include <memory>
#include <string>

namespace kwibo::platform {

class WebView;

// The embedded pages' engine (WebKitGTK on the SDL window's X11 display)
// as the host sees it. WebKitGTK and GTK live in a library of their own,
// loaded by start(), so that an app that shows no page never loads them:
// linked in, they cost every start-up the relocation of some hundred
// libraries and tens of megabytes of resident pages before main().
class WebKitBackend {
public:
    virtual ~WebKitBackend() = default;

    // The engine, its library loaded on the first call (and kept loaded:
    // GTK cannot be unloaded); null with a debug line when the library
    // cannot be loaded or GTK cannot open the display.
    static std::shared_ptr<WebKitBackend> start(const std::string& displayName, unsigned long parentWindow);

    // Once the engine has stopped (no page open): hands the resident pages
    // of the engine's libraries' code and the heap it freed back to the
    // system. The libraries stay loaded; a later start reads them again.
    static void releaseIdlePages();

    // GLib's ready work, bounded; never blocks.
    virtual void pump() = 0;
    virtual bool hasPendingWork() const = 0;
    // Trusts `caFile`'s authority for pages on exactly `host`.
    virtual bool addAuthority(const std::string& caFile, const std::string& host) = 0;
    // A page view; `onBackKey` hears Escape and the back key pressed in it.
    virtual std::shared_ptr<WebView> createView(std::function<void()> onBackKey) = 0;
};

} // namespace kwibo::platform

// What the engine's library exports: a new engine (owned by the caller), or
// null when GTK cannot open the display.
extern "C" kwibo::platform::WebKitBackend* kwibo_webkit_backend_start(const char* displayName,
                                                                      unsigned long parentWindow);
