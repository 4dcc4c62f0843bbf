#include "platform/webview/webkit/WebKitEngine.h"

#include "platform/debug/DebugConsole.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>

namespace kwibo::platform {

namespace {

// Enough for a busy frame's worth of network and drawing callbacks.
constexpr int kMaxIterationsPerPump = 256;

// GTK starts once per process and cannot stop.
bool startGtk()
{
    static const bool started = [] {
        // The app formats and parses numbers in the C locale; GTK must not
        // switch it to the user's (a decimal comma would break JSON).
        gtk_disable_setlocale();
        // The views live inside an X11 window, whatever the session offers.
        gdk_set_allowed_backends("x11");
        const bool ok = gtk_init_check(nullptr, nullptr) != FALSE;
        if (!ok) {
            DebugConsole::line("WebView: GTK could not open the X11 display");
        }
        return ok;
    }();
    return started;
}

} // namespace

std::shared_ptr<WebKitEngine> WebKitEngine::start(const std::string& displayName, unsigned long parentWindow)
{
    if (!startGtk()) {
        return nullptr;
    }
    // The views must be on the SDL window's display, which is normally
    // GTK's default one.
    GdkDisplay* display = gdk_display_get_default();
    bool owns = false;
    if (!displayName.empty() && (display == nullptr || displayName != gdk_display_get_name(display))) {
        display = gdk_display_open(displayName.c_str());
        owns = true;
    }
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) {
        DebugConsole::line("WebView: the SDL window's X11 display cannot be opened by GTK");
        if (owns && display != nullptr) {
            gdk_display_close(display);
        }
        return nullptr;
    }
    return std::shared_ptr<WebKitEngine>(new WebKitEngine(display, owns, parentWindow));
}

WebKitEngine::WebKitEngine(GdkDisplay* display, bool ownsDisplay, unsigned long parentWindow)
    : display_(display), ownsDisplay_(ownsDisplay), parentWindow_(parentWindow)
{
    context_ = webkit_web_context_new_ephemeral();
    // One page at a time, never revisited: no memory cache or back-forward
    // pages kept for later.
    webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    // Certificate errors end the load; exceptions are made one certificate
    // and one host at a time (addAuthority), never for everything.
    webkit_website_data_manager_set_tls_errors_policy(webkit_web_context_get_website_data_manager(context_),
                                                      WEBKIT_TLS_ERRORS_POLICY_FAIL);
}

WebKitEngine::~WebKitEngine()
{
    for (auto& authority : authorities_) {
        g_object_unref(authority.certificate);
    }
    g_object_unref(context_);
    // Let the web processes hear that their context went.
    pump();
    if (ownsDisplay_) {
        gdk_display_close(display_);
    }
}

void WebKitEngine::pump()
{
    // GDK's default answer to an X error is to end the process. Errors do
    // come when the SDL window (and the views' windows inside it) went
    // before GTK heard of it; the views are gone then, not the app.
    gdk_x11_display_error_trap_push(display_);
    for (int i = 0; i < kMaxIterationsPerPump && g_main_context_pending(nullptr); ++i) {
        g_main_context_iteration(nullptr, FALSE);
    }
    gdk_x11_display_error_trap_pop_ignored(display_);
}

bool WebKitEngine::hasPendingWork() const
{
    return g_main_context_pending(nullptr) != FALSE;
}

bool WebKitEngine::addAuthority(const Authority& authority)
{
    GError* error = nullptr;
    GTlsCertificate* certificate = g_tls_certificate_new_from_file(authority.caFile.c_str(), &error);
    if (certificate == nullptr) {
        DebugConsole::line(std::string("WebView: no usable certificate authority: ") +
                           (error != nullptr ? error->message : "unknown error"));
        g_clear_error(&error);
        return false;
    }
    authorities_.push_back({certificate, authority.host});
    return true;
}

std::string WebKitEngine::trustedHost(const char* uri, GTlsCertificate* certificate) const
{
    if (uri == nullptr || certificate == nullptr) {
        return {};
    }
    GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
    if (parsed == nullptr) {
        return {};
    }
    std::string host = g_uri_get_host(parsed) != nullptr ? g_uri_get_host(parsed) : "";
    const int port = g_uri_get_port(parsed);
    g_uri_unref(parsed);
    if (host.empty()) {
        return {};
    }
    for (const auto& authority : authorities_) {
        if (g_ascii_strcasecmp(authority.host.c_str(), host.c_str()) != 0) {
            continue;
        }
        GSocketConnectable* identity = g_network_address_new(host.c_str(), static_cast<guint16>(port > 0 ? port : 443));
        const GTlsCertificateFlags problems = g_tls_certificate_verify(certificate, identity, authority.certificate);
        g_object_unref(identity);
        if (problems == 0) {
            return host;
        }
    }
    return {};
}

} // namespace kwibo::platform
