#pragma once

#include <memory>
#include <string>
#include <vector>

// The engine's own types, declared as WebKitGTK and GIO declare them, so
// that this header needs neither (their tags are the libraries' names).
// NOLINTBEGIN(bugprone-reserved-identifier)
typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _GTlsCertificate GTlsCertificate;
typedef struct _GdkDisplay GdkDisplay;
// NOLINTEND(bugprone-reserved-identifier)

namespace kwibo::platform {

// WebKitGTK on the X11 display of the SDL window, shared by the embedded
// views of one host: GTK (started once per process, and only when a first
// embedded view is made), one ephemeral web context (nothing written to
// disk: cookies and caches live in memory), and the authorities whose
// certificates are trusted for one host each.
class WebKitEngine {
public:
    struct Authority {
        std::string caFile;
        std::string host;
    };

    // Null when GTK cannot open the display (a debug line says why).
    static std::shared_ptr<WebKitEngine> start(const std::string& displayName, unsigned long parentWindow);
    WebKitEngine(const WebKitEngine&) = delete;
    WebKitEngine& operator=(const WebKitEngine&) = delete;
    ~WebKitEngine();

    WebKitWebContext* context() const { return context_; }
    GdkDisplay* display() const { return display_; }
    // The SDL window's X11 window, which the views' windows go into.
    unsigned long parentWindow() const { return parentWindow_; }

    // Runs what GLib has ready on the default main context, without
    // blocking; bounded, so a source that is always ready cannot hang the
    // frame.
    void pump();
    bool hasPendingWork() const;

    // False (with a debug line) when the file holds no usable certificate.
    bool addAuthority(const Authority& authority);
    // The host of `uri` when `certificate` is valid for it (name, dates)
    // and signed by an authority trusted for exactly that host; else empty.
    std::string trustedHost(const char* uri, GTlsCertificate* certificate) const;

private:
    struct TrustedAuthority {
        GTlsCertificate* certificate;
        std::string host;
    };

    WebKitEngine(GdkDisplay* display, bool ownsDisplay, unsigned long parentWindow);

    GdkDisplay* display_;
    bool ownsDisplay_;
    unsigned long parentWindow_;
    WebKitWebContext* context_ = nullptr;
    std::vector<TrustedAuthority> authorities_;
};

} // namespace kwibo::platform
