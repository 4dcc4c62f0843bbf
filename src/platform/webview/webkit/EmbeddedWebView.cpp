#include "platform/webview/webkit/EmbeddedWebView.h"

#include "platform/debug/DebugConsole.h"
#include "platform/webview/webkit/WebKitEngine.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace kwibo::platform {

namespace {

// A trusted certificate's page is asked again at most this often.
constexpr int kMaxTlsRetries = 4;
constexpr guint kTlsRetryDelayMs = 100;

// Content of the page (images, scripts, styles, frames, fetches) over https
// only; navigations are checked against the page's site on their own
// (decidePolicy), form targets here too so a blocked submission is heard.
constexpr const char* kContentPolicy =
    "default-src https: data: blob: 'unsafe-inline' 'unsafe-eval'; form-action https:";

// Tells the view which address the content policy blocked (a page's own
// policy blocks https addresses and inline code, which are not ours to
// report). It runs in a script world of its own, out of the page's reach.
constexpr const char* kRefusalWorld = "kwibo-guard";
constexpr const char* kRefusalChannel = "refused";
constexpr const char* kRefusalScript = "document.addEventListener('securitypolicyviolation', function (e) {"
                                       "  var u = String(e.blockedURI || '');"
                                       "  if (u.indexOf(':') > 0 && !/^(https|data|blob):/i.test(u))"
                                       "    window.webkit.messageHandlers.refused.postMessage(u);"
                                       "}, true);";

} // namespace

struct EmbeddedWebView::Native {
    // Where the current load stands. Requested: asked of WebKit, its start
    // not seen yet (events still arriving for a load it replaced are not
    // ours). Retrying: a certificate was allowed, the page is asked again.
    enum class Load { Idle, Requested, Loading, Retrying };

    EmbeddedWebView* owner;
    std::shared_ptr<WebKitEngine> engine;
    std::function<void()> onBackKey;
    GtkWidget* window = nullptr;
    WebKitWebView* web = nullptr;
    // Owned by `web`.
    WebKitUserContentManager* contentManager = nullptr;
    Load load = Load::Idle;
    std::string url;
    int tlsRetries = 0;
    guint retrySource = 0;
    bool reparented = false;
    bool visible = false;

    Native(EmbeddedWebView* view, std::shared_ptr<WebKitEngine> e, std::function<void()> back)
        : owner(view), engine(std::move(e)), onBackKey(std::move(back))
    {}

    Display* xdisplay() const { return gdk_x11_display_get_xdisplay(engine->display()); }
    Window xid() const
    {
        GdkWindow* gdkWindow = window != nullptr ? gtk_widget_get_window(window) : nullptr;
        return gdkWindow != nullptr ? gdk_x11_window_get_xid(gdkWindow) : 0;
    }

    void create()
    {
        window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_screen(GTK_WINDOW(window), gdk_display_get_default_screen(engine->display()));
        gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
        gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window), TRUE);
        gtk_window_set_skip_pager_hint(GTK_WINDOW(window), TRUE);

        WebKitUserContentManager* content = webkit_user_content_manager_new();
        WebKitUserScript* guard = webkit_user_script_new_for_world(
            kRefusalScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
            kRefusalWorld, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, guard);
        webkit_user_script_unref(guard);
        webkit_user_content_manager_register_script_message_handler_in_world(content, kRefusalChannel, kRefusalWorld);
        g_signal_connect(content, (std::string("script-message-received::") + kRefusalChannel).c_str(),
                         G_CALLBACK(&Native::contentRefused), this);
        web =
            WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", engine->context(), "user-content-manager",
                                         content, "default-content-security-policy", kContentPolicy, nullptr));
        // The view holds the manager from here on.
        contentManager = content;
        g_object_unref(content);
        WebKitSettings* settings = webkit_web_view_get_settings(web);
        webkit_settings_set_enable_developer_extras(settings, FALSE);
        webkit_settings_set_enable_write_console_messages_to_stdout(settings, FALSE);
        // A form page needs no GPU compositing: without it neither this
        // process nor the page's loads a GL driver (Mesa's software one and
        // LLVM, some 70 MB, that would stay loaded after the page).
        webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(web));
        gtk_widget_show(GTK_WIDGET(web));
        gtk_widget_grab_focus(GTK_WIDGET(web));

        g_signal_connect(window, "destroy", G_CALLBACK(&Native::destroyedByGtk), this);
        g_signal_connect(window, "key-press-event", G_CALLBACK(&Native::keyPressed), this);
        g_signal_connect(web, "button-press-event", G_CALLBACK(&Native::buttonPressed), this);
        g_signal_connect(web, "load-changed", G_CALLBACK(&Native::loadChanged), this);
        g_signal_connect(web, "load-failed", G_CALLBACK(&Native::loadFailed), this);
        g_signal_connect(web, "load-failed-with-tls-errors", G_CALLBACK(&Native::tlsFailed), this);
        g_signal_connect(web, "web-process-terminated", G_CALLBACK(&Native::processEnded), this);
        g_signal_connect(web, "decide-policy", G_CALLBACK(&Native::decidePolicy), this);

        // The X11 window exists from here on, still a hidden child of the root.
        gtk_widget_realize(window);
        // No window manager sees this window, so none will answer frame
        // sync: without this GDK would wait for it and stop drawing.
        gdk_x11_window_set_frame_sync_enabled(gtk_widget_get_window(window), FALSE);
    }

    void reparent(const WebViewport::Pixels& pixels)
    {
        if (reparented || window == nullptr) {
            return;
        }
        gdk_x11_display_error_trap_push(engine->display());
        XReparentWindow(xdisplay(), xid(), static_cast<Window>(engine->parentWindow()), pixels.x, pixels.y);
        XSync(xdisplay(), False);
        if (gdk_x11_display_error_trap_pop(engine->display()) != 0) {
            DebugConsole::line("WebView: the page's window could not be put into the app's window");
            return;
        }
        reparented = true;
    }

    // Positions and sizes are in GDK's units, which are pixels unless GDK
    // scales the display (GDK_SCALE).
    void place(const WebViewport::Pixels& pixels)
    {
        if (!reparented || window == nullptr) {
            return;
        }
        if (pixels.empty()) {
            if (visible) {
                gtk_widget_hide(window);
                visible = false;
            }
            gdk_display_flush(engine->display());
            return;
        }
        const int scale = std::max(1, gtk_widget_get_scale_factor(window));
        // The SDL window may be gone already (and ours with it): an X error
        // here must not end the app, as GDK's default handler would.
        gdk_x11_display_error_trap_push(engine->display());
        gtk_window_resize(GTK_WINDOW(window), std::max(1, pixels.width / scale), std::max(1, pixels.height / scale));
        gtk_window_move(GTK_WINDOW(window), pixels.x / scale, pixels.y / scale);
        if (!visible) {
            gtk_widget_show(window);
            visible = true;
        }
        gdk_display_flush(engine->display());
        gdk_x11_display_error_trap_pop_ignored(engine->display());
    }

    void cancelRetry()
    {
        if (retrySource != 0) {
            g_source_remove(retrySource);
            retrySource = 0;
        }
    }

    void destroy()
    {
        cancelRetry();
        if (window == nullptr) {
            return;
        }
        g_signal_handlers_disconnect_by_data(web, this);
        g_signal_handlers_disconnect_by_data(contentManager, this);
        contentManager = nullptr;
        g_signal_handlers_disconnect_by_data(window, this);
        webkit_web_view_stop_loading(web);
        gdk_x11_display_error_trap_push(engine->display());
        gtk_widget_destroy(window);
        window = nullptr;
        web = nullptr;
        // Gone from the screen now: the server has done it when this returns
        // (a flush alone leaves it to the server's next turn for us).
        gdk_display_sync(engine->display());
        gdk_x11_display_error_trap_pop_ignored(engine->display());
    }

    void succeed()
    {
        load = Load::Idle;
        owner->loadSucceeded();
    }

    void fail(std::string message)
    {
        load = Load::Idle;
        owner->loadFailed(std::move(message));
    }

    // GTK destroys a window whose X11 window was destroyed under it, as
    // happens when the SDL window goes first: the page is gone.
    static void destroyedByGtk(GtkWidget*, gpointer data)
    {
        auto* self = static_cast<Native*>(data);
        self->cancelRetry();
        self->window = nullptr;
        self->web = nullptr;
        self->reparented = false;
        self->visible = false;
        if (self->load != Load::Idle) {
            self->fail("the app's window went away");
        }
    }

    static gboolean keyPressed(GtkWidget*, GdkEventKey* key, gpointer data)
    {
        auto* self = static_cast<Native*>(data);
        if (key->keyval == GDK_KEY_Escape || key->keyval == GDK_KEY_Back) {
            if (self->onBackKey) {
                self->onBackKey();
            }
            return TRUE;
        }
        return FALSE;
    }

    // A click in the page takes the keyboard from the SDL window (focus goes
    // back to it when this window goes).
    static gboolean buttonPressed(GtkWidget*, GdkEventButton*, gpointer data)
    {
        auto* self = static_cast<Native*>(data);
        gdk_x11_display_error_trap_push(self->engine->display());
        XSetInputFocus(self->xdisplay(), self->xid(), RevertToParent, CurrentTime);
        gdk_x11_display_error_trap_pop_ignored(self->engine->display());
        return FALSE;
    }

    static void loadChanged(WebKitWebView* web, WebKitLoadEvent event, gpointer data)
    {
        auto* self = static_cast<Native*>(data);
        switch (event) {
        case WEBKIT_LOAD_STARTED:
            if (self->load == Load::Requested) {
                self->load = Load::Loading;
            }
            break;
        case WEBKIT_LOAD_COMMITTED: {
            // A blocked port commits an empty page and reports no failure.
            const gchar* shown = webkit_web_view_get_uri(web);
            if (self->load == Load::Loading && shown != nullptr && std::strcmp(shown, "about:blank") == 0 &&
                self->url != "about:blank") {
                self->fail("the web engine refused the address (a port it does not open)");
            }
            break;
        }
        case WEBKIT_LOAD_FINISHED:
            if (self->load == Load::Loading) {
                self->succeed();
            }
            break;
        case WEBKIT_LOAD_REDIRECTED:
            break;
        }
    }

    static gboolean loadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer data)
    {
        auto* self = static_cast<Native*>(data);
        if (self->load != Load::Loading) {
            return FALSE;
        }
        if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
            g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
            // Replaced by another navigation: wait for that one's start.
            self->load = Load::Requested;
            return FALSE;
        }
        // WebKit's error page comes next; being Idle, its load reports nothing.
        self->fail(error != nullptr && error->message != nullptr ? error->message : "load failed");
        return FALSE;
    }

    static gboolean tlsFailed(WebKitWebView*, gchar* uri, GTlsCertificate* certificate, GTlsCertificateFlags,
                              gpointer data)
    {
        auto* self = static_cast<Native*>(data);
        if (self->load != Load::Loading || self->tlsRetries >= kMaxTlsRetries) {
            return FALSE; // "load-failed" follows and ends the load
        }
        const std::string host = self->engine->trustedHost(uri, certificate);
        if (host.empty()) {
            return FALSE;
        }
        // The exception travels to WebKit's network process on its own
        // channel; a page asked again at once can get there first and meet
        // the old verdict, so later tries wait a little.
        webkit_web_context_allow_tls_certificate_for_host(self->engine->context(), certificate, host.c_str());
        self->load = Load::Retrying;
        const guint delay = self->tlsRetries == 0 ? 0 : kTlsRetryDelayMs * static_cast<guint>(self->tlsRetries);
        ++self->tlsRetries;
        // Asked again outside WebKit's signal, once its failed load is over.
        self->retrySource = g_timeout_add(delay, &Native::retry, self);
        return TRUE;
    }

    static gboolean retry(gpointer data)
    {
        auto* self = static_cast<Native*>(data);
        self->retrySource = 0;
        if (self->load == Load::Retrying && self->web != nullptr) {
            self->load = Load::Requested;
            webkit_web_view_load_uri(self->web, self->url.c_str());
        }
        return G_SOURCE_REMOVE;
    }

    // Every navigation of the page, redirects and new windows included, is
    // held to the page's site; the first load passes the same check.
    static gboolean decidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer data)
    {
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
            type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            return FALSE;
        }
        auto* self = static_cast<Native*>(data);
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        const gchar* uri = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
        const std::string address = uri != nullptr ? uri : "";
        if (self->owner->allowsAddress(address)) {
            // No window of its own: a new window's page is simply not opened.
            return FALSE;
        }
        webkit_policy_decision_ignore(decision);
        self->refuse(address);
        return TRUE;
    }

    static void contentRefused(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
    {
        auto* self = static_cast<Native*>(data);
        JSCValue* value = webkit_javascript_result_get_js_value(result);
        gchar* text = value != nullptr && jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr;
        self->refuse(text != nullptr ? text : "");
        g_free(text);
    }

    void refuse(const std::string& address)
    {
        if (load != Load::Idle) {
            cancelRetry();
            load = Load::Idle;
        }
        owner->addressRefused(address);
    }

    static void processEnded(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data)
    {
        auto* self = static_cast<Native*>(data);
        if (self->load != Load::Idle) {
            self->fail("the page's process ended");
        }
    }
};

EmbeddedWebView::EmbeddedWebView(std::shared_ptr<WebKitEngine> engine, std::function<void()> onBackKey)
    : native_(std::make_unique<Native>(this, std::move(engine), std::move(onBackKey)))
{
    native_->create();
}

EmbeddedWebView::~EmbeddedWebView()
{
    dispose();
}

unsigned long EmbeddedWebView::nativeWindow() const
{
    return native_->xid();
}

void EmbeddedWebView::show(const WebViewport::Pixels& pixels)
{
    native_->reparent(pixels);
    native_->place(pixels);
}

void EmbeddedWebView::move(const WebViewport::Pixels& pixels)
{
    native_->place(pixels);
}

void EmbeddedWebView::startLoad(const std::string& url)
{
    native_->cancelRetry();
    native_->url = url;
    native_->tlsRetries = 0;
    if (native_->web == nullptr) {
        loadFailed("the app's window went away");
        return;
    }
    native_->load = Native::Load::Requested;
    webkit_web_view_load_uri(native_->web, url.c_str());
}

void EmbeddedWebView::applyPageZoom(double zoom)
{
    // The whole page scales, text and layout alike, as on a phone.
    if (native_->web != nullptr) {
        webkit_web_view_set_zoom_level(native_->web, zoom);
    }
}

void EmbeddedWebView::release()
{
    native_->destroy();
    native_->load = Native::Load::Idle;
    // A disposed view must not keep the engine (its context and its
    // processes) alive: the host lets it go with the last page.
    native_->engine.reset();
}

} // namespace kwibo::platform
