// The embedded backend in a real SDL window on a virtual X server (see
// scripts/run-under-xvfb.sh), with pages from loopback servers.
#include "platform/webview/webkit/EmbeddedWebView.h"
#include "WebViewTestSupport.h"
#include "loopback/LoopbackServer.h"
#include "loopback/TestCertificates.h"
#include "platform/device/SystemBrowser.h"
#include "platform/webview/WebView.h"
#include "platform/webview/WebViewHost.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace kwibo::platform;
using kwibo::loopback::LoopbackServer;
using kwibo::loopback::ServerReply;
using kwibo::loopback::TestCertificates;
using kwibo::testing::record;
using namespace std::chrono_literals;

namespace {

// The SDL window stands for a 480 x 800 phone screen; the stage's bar is red.
constexpr int kWidth = 480;
constexpr int kHeight = 800;

// Initialized before main(), and so before SDL or GTK reads the environment. The constant exists
// only for this side effect; the last argument of setenv() overwrites values that are already set.
const bool kOnX11 = [] {
    // This executable needs SDL on X11, whatever the shared test setup says.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // A user locale GTK could switch the process to (see the locale test).
    setenv("LC_ALL", "C.UTF-8", 1);
    return true;
}();

// With no margin the green fills the view from its first row, so a single pixel tells whether the
// page is showing. The field gives typed keys somewhere to go.
const char* kGreenPage = "<!doctype html><html><body style='margin:0;background:#00ff00'>"
                         "<input id='field' autofocus></body></html>";

// The defaults describe a window that does not exist, which is what geometry() returns for one
// already destroyed.
struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool viewable = false;
};

// Xlib's default handler ends the process on an error. Tests here ask about windows that may be
// gone already, so errors are dropped and the return values are checked instead.
int ignoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

// A port with nothing listening on it, outside WebKit's blocked ports: one
// the system hands out, closed again. Without one the test fails here rather
// than on whatever port 0 would do.
int refusedPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        // ADD_FAILURE() is used because the ASSERT macros cannot stand in a function that returns
        // a value.
        ADD_FAILURE() << "no socket for a free port: " << std::strerror(errno);
        return 0;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still 0 from the zeroed address, so bind() picks a free one and getsockname()
    // tells which.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // Reported before close(), which could change errno.
        ADD_FAILURE() << "no free loopback port: " << std::strerror(errno);
        close(fd);
        return 0;
    }
    close(fd);
    return ntohs(address.sin_port);
}

class EmbeddedWebViewTest : public ::testing::Test {
protected:
    // Builds one window, X connection and host for the whole suite, in order of dependence: the
    // host needs the window and the browser. An ASSERT that fails midway leaves host null, and
    // SetUp() then fails every test. Without Xvfb nothing is created.
    static void SetUpTestSuite()
    {
        if (std::getenv("KWIBO_NO_XVFB") != nullptr) {
            return;
        }
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("web view", 0, 0, kWidth, kHeight, SDL_WINDOW_SHOWN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        // SDL needs the version filled in before it will write to the structure.
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
        sdlWindow = info.info.x11.window;
        // A connection of the tests' own, apart from SDL's. It sees windows as the server has
        // them, not as a toolkit remembers them.
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        XSetErrorHandler(&ignoreXErrors);
        certificates = new TestCertificates();
        browser = new SystemBrowser();
        host = new WebViewHost(window, *browser);
        // Each authority is trusted for one host only. The https test relies on the two being
        // different.
        ASSERT_TRUE(host->trustAuthorityForHost(certificates->caFile(), "127.0.0.1"));
        ASSERT_TRUE(host->trustAuthorityForHost(certificates->otherCaFile(), "localhost"));
        drawBar();
    }

    static void TearDownTestSuite()
    {
        // Torn down in reverse: the host goes before the browser and window it was given. After a
        // skipped suite the pointers are null, which delete accepts and the checks below cover.
        delete host;
        host = nullptr;
        delete browser;
        browser = nullptr;
        delete certificates;
        if (display != nullptr) {
            XCloseDisplay(display);
        }
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    void SetUp() override
    {
        if (std::getenv("KWIBO_NO_XVFB") != nullptr) {
            GTEST_SKIP() << "xvfb-run is not installed: the embedded web view needs a virtual X server";
        }
        ASSERT_NE(host, nullptr);
        // With another backend the window and pixel checks below would have nothing to look at.
        ASSERT_EQ(host->backend(), WebViewHost::Backend::Embedded);
    }

    // Also runs when an ASSERT has cut a test short, so no page stays over the window for the next
    // test. Tests that disposed their view themselves are not affected.
    void TearDown() override
    {
        if (host != nullptr) {
            for (const auto& view : host->views()) {
                view->dispose();
            }
        }
    }

    // Paints the whole window red. The page sits in a window of its own on top, so red shows only
    // where no page is.
    static void drawBar()
    {
        SDL_SetRenderDrawColor(renderer, 255, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }

    // Drives the host (and SDL) like the frame loop does.
    static bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 20s)
    {
        // The condition is tested before the deadline, so one that already holds returns true
        // without a pump, and one that comes true during the last sleep still counts.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            host->pump();
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0) {
                // Counted for the Escape test, which checks that a page taking the keyboard is not
                // seen as the app losing it.
                if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    ++focusLost;
                }
                // X does not generally keep what was under another window, so the red has to be
                // drawn again once a page moves or goes.
                if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    drawBar();
                }
            }
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }
    // The condition never holds, so this always runs for the full time. Tests use it to give an
    // unwanted late event the chance to arrive.
    static void pumpFor(std::chrono::milliseconds duration)
    {
        pumpUntil([] { return false; }, duration);
    }

    // The X11 windows inside the SDL window, as the server has them now.
    static std::vector<Window> children()
    {
        // Waits until the server has handled this connection's requests. It does not flush those
        // of GTK's connection, so a change made there shows up only once GTK has sent it.
        XSync(display, False);
        Window root = 0;
        Window parent = 0;
        Window* list = nullptr;
        unsigned count = 0;
        std::vector<Window> out;
        // Returns direct children only. Xlib allocates the list, so it is copied and then freed.
        if (XQueryTree(display, sdlWindow, &root, &parent, &list, &count) != 0) {
            out.assign(list, list + count);
            XFree(list);
        }
        return out;
    }
    static Geometry geometry(Window w)
    {
        XWindowAttributes attributes{};
        // A destroyed window makes this call return 0, which turns into the empty, not viewable
        // Geometry. Positions are relative to the parent, here the SDL window.
        if (XGetWindowAttributes(display, w, &attributes) == 0) {
            return {};
        }
        return {attributes.x, attributes.y, attributes.width, attributes.height, attributes.map_state == IsViewable};
    }
    // 0xRRGGBB of a pixel of the SDL window as the screen shows it.
    static unsigned long pixel(int x, int y)
    {
        // An image taken of the SDL window includes what its child windows show, so this reads the
        // page's pixels too.
        XImage* image = XGetImage(display, sdlWindow, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) {
            // Has bits above the 24 that the mask below keeps, so a failed read matches no colour.
            return 0xFFFFFFFF;
        }
        const unsigned long value = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return value;
    }

    std::shared_ptr<WebView> shownView(double x, double y, double w, double h)
    {
        // The screens' order: attached first, then placed.
        auto view = host->createView();
        view->attach();
        view->setViewport(x, y, w, h);
        return view;
    }

    // Static because the whole suite shares them: a test must leave them usable for the next one.
    // TearDownTestSuite() frees what they point to.
    static SDL_Window* window;
    static SDL_Renderer* renderer;
    static Window sdlWindow;
    static Display* display;
    static TestCertificates* certificates;
    static SystemBrowser* browser;
    static WebViewHost* host;
    static int focusLost;
};

SDL_Window* EmbeddedWebViewTest::window = nullptr;
SDL_Renderer* EmbeddedWebViewTest::renderer = nullptr;
Window EmbeddedWebViewTest::sdlWindow = 0;
Display* EmbeddedWebViewTest::display = nullptr;
TestCertificates* EmbeddedWebViewTest::certificates = nullptr;
SystemBrowser* EmbeddedWebViewTest::browser = nullptr;
WebViewHost* EmbeddedWebViewTest::host = nullptr;
int EmbeddedWebViewTest::focusLost = 0;

} // namespace

TEST_F(EmbeddedWebViewTest, LoadsAPageUnderTheBarAtTheRoundedViewport)
{
    LoopbackServer server;
    server.reply("GET", "/page", ServerReply{200, {}, kGreenPage, "text/html"});

    // 480 x 800 at a scale of 1.5 under a bar of 55 points.
    auto view = shownView(0, 82.5, 480, 717.5);
    // Recording starts before the load so that no outcome can be missed.
    auto log = record(*view);
    view->loadURL(server.url("/page"));
    // GTK's work comes without SDL events: the loop keeps waking up.
    ASSERT_TRUE(host->secondsUntilNextPump().has_value());
    // While a page is open the frame loop must not sleep longer than this, or the page would
    // stall.
    EXPECT_LE(*host->secondsUntilNextPump(), WebViewHost::kEmbeddedPumpSeconds);

    ASSERT_TRUE(pumpUntil([&] { return log->ended(); }));
    EXPECT_EQ(log->events, std::vector<std::string>{WebView::COMPLETE}) << log->message;

    const auto windows = children();
    ASSERT_EQ(windows.size(), 1u);
    // The view adds exactly one window, placed directly inside the SDL window.
    EXPECT_EQ(windows[0], std::dynamic_pointer_cast<EmbeddedWebView>(view)->nativeWindow());
    const Geometry g = geometry(windows[0]);
    EXPECT_EQ(g.x, 0);
    // The edges are rounded, not the size: the top at 82.5 becomes 83 and the bottom stays at 800,
    // which leaves a height of 717. Rounding 717.5 by itself would give 718 and reach one row past
    // the window.
    EXPECT_EQ(g.y, 83);
    EXPECT_EQ(g.width, 480);
    EXPECT_EQ(g.height, 717);
    EXPECT_TRUE(g.viewable);

    // The page draws below the bar the stage drew.
    EXPECT_TRUE(pumpUntil([] { return pixel(240, 400) == 0x00FF00; }, 10s)) << std::hex << pixel(240, 400);
    // Row 82 is the last red one and row 83 the first green one, so there is neither a gap nor an
    // overlap.
    EXPECT_EQ(pixel(240, 82), 0xFF0000u);
    EXPECT_EQ(pixel(240, 83), 0x00FF00u);

    view->setViewport(10, 100, 300, 400);
    // The same window has to move, without a new load. It is polled because the change need not
    // reach the server at once.
    EXPECT_TRUE(pumpUntil([&] {
        const Geometry moved = geometry(windows[0]);
        return moved.x == 10 && moved.y == 100 && moved.width == 300 && moved.height == 400;
    }));
    pumpFor(300ms);
    EXPECT_EQ(log->events.size(), 1u) << "one outcome per load";
}

TEST_F(EmbeddedWebViewTest, HttpsPagesLoadOnlyUnderAnAuthorityTrustedForTheirHost)
{
    struct Case {
        const char* what;
        bool wrongHostCertificate;
        const char* host;
        const char* outcome;
    };
    // One condition changes at a time. The second case keeps the address but serves a certificate
    // for another host. The third serves the good certificate under a name for which only the
    // other authority is trusted.
    const Case cases[] = {
        {"the test authority is trusted for 127.0.0.1", false, "127.0.0.1", WebView::COMPLETE},
        {"the certificate names another host", true, "127.0.0.1", WebView::ERROR},
        {"the authority trusted for localhost did not sign it", false, "localhost", WebView::ERROR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackServer server(
            c.wrongHostCertificate ? certificates->wrongHostCertFile() : certificates->serverCertFile(),
            c.wrongHostCertificate ? certificates->wrongHostKeyFile() : certificates->serverKeyFile());
        server.reply("GET", "/lostpassword", ServerReply{200, {}, kGreenPage, "text/html"});
        auto view = shownView(0, 100, 480, 700);
        auto log = record(*view);
        // The URL is put together by hand because the host name is part of the case; both names
        // lead to this machine.
        view->loadURL("https://" + std::string(c.host) + ":" + std::to_string(server.port()) + "/lostpassword");
        ASSERT_TRUE(pumpUntil([&] { return log->ended(); }));
        EXPECT_EQ(log->events, std::vector<std::string>{c.outcome}) << log->message;
        view->dispose();
    }
}

TEST_F(EmbeddedWebViewTest, ThePageStaysOnItsSiteAndOffHttp)
{
    // The lost-password page over https; a plain-http server and another
    // https site (another port, a certificate the view trusts) stand for
    // anywhere the page must not reach.
    LoopbackServer site(certificates->serverCertFile(), certificates->serverKeyFile());
    // Made without a certificate, so it speaks plain http.
    LoopbackServer elsewhere;
    LoopbackServer otherSite(certificates->serverCertFile(), certificates->serverKeyFile());
    const std::string http = elsewhere.url("/collect");
    const std::string otherHost = otherSite.url("/collect");
    const std::string onSite = site.url("/next");
    auto page = [](const std::string& body) { return ServerReply{200, {}, body, "text/html"}; };

    struct Case {
        const char* what = nullptr;
        ServerReply reply;
        // Whether the page is let through and the site serves /next.
        bool allowed = false;
    };
    // The cases cover the ways a page can reach out: navigation by markup, script, redirect and
    // form, and content loaded into the page. The last one stays on the site and shows that
    // ordinary navigation still works.
    const Case cases[] = {
        {"a meta refresh to plain http", page("<meta http-equiv='refresh' content='0;url=" + http + "'>"), false},
        {"a script navigation after the load",
         page("<body onload=\"setTimeout(function(){location.href='" + http + "'},0)\">"), false},
        {"a script navigation to another site", page("<script>location.href='" + otherHost + "'</script>"), false},
        {"a redirect to plain http", ServerReply{302, {{"Location", http}}, "", "text/html"}, false},
        {"a form posting the e-mail address to plain http",
         page("<form method='post' action='" + http +
              "'><input name='email' value='parent@example.test'></form>"
              "<script>document.forms[0].submit()</script>"),
         false},
        {"an image over plain http", page("<img src='" + elsewhere.url("/pixel.png") + "'>"), false},
        {"a frame of another site", page("<iframe src='" + otherHost + "'></iframe>"), false},
        {"a script navigation on the site", page("<script>location.href='" + onSite + "'</script>"), true},
    };
    site.reply("GET", "/next", page("<p>next</p>"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        site.reply("*", "/lostpassword", c.reply);
        // The site serves all cases and its count keeps growing, so each case measures from here.
        const std::size_t before = site.requestCount();
        auto view = shownView(0, 100, 480, 700);
        auto log = record(*view);
        view->loadURL(site.url("/lostpassword"));
        // Looks for an error anywhere in the list and does not stop at the first outcome: a page
        // that navigates after its load may report COMPLETE before it is refused.
        const auto refused = [&] {
            return std::find(log->events.begin(), log->events.end(), WebView::ERROR) != log->events.end();
        };
        if (c.allowed) {
            // Two more requests are the page itself and /next, so the navigation really reached
            // the server.
            ASSERT_TRUE(pumpUntil([&] { return site.requestCount() >= before + 2; }, 10s));
            pumpFor(300ms);
            // Two documents were loaded, but the listener hears a single outcome for the one
            // loadURL().
            EXPECT_EQ(log->events, std::vector<std::string>{WebView::COMPLETE}) << log->message;
        } else {
            EXPECT_TRUE(pumpUntil(refused, 10s)) << log->events.size();
            pumpFor(200ms);
            // The error has to come last, with at most a COMPLETE before it.
            EXPECT_TRUE(!log->events.empty() && log->events.back() == WebView::ERROR);
            EXPECT_LE(log->events.size(), 2u);
        }
        // Checked on the servers and not in the view: the request must never leave, since the
        // form's data would already be out even if the answer were ignored.
        EXPECT_EQ(elsewhere.requestCount(), 0u);
        EXPECT_EQ(otherSite.requestCount(), 0u);
        view->dispose();
    }
}

TEST_F(EmbeddedWebViewTest, ARefusedConnectionIsAnErrorAndWebKitsErrorPageNoComplete)
{
    auto view = shownView(0, 100, 480, 700);
    auto log = record(*view);
    view->loadURL("http://127.0.0.1:" + std::to_string(refusedPort()) + "/lostpassword");
    ASSERT_TRUE(pumpUntil([&] { return log->ended(); }));
    EXPECT_EQ(log->events, std::vector<std::string>{WebView::ERROR});
    // An error carries a text that says what went wrong.
    EXPECT_FALSE(log->message.empty());
    // WebKit now loads its own error page, which finishes without failing.
    pumpFor(1000ms);
    // Still the one error: the error page's own finish must not be passed on as a COMPLETE.
    EXPECT_EQ(log->events, std::vector<std::string>{WebView::ERROR});
}

TEST_F(EmbeddedWebViewTest, APortWebKitBlocksIsAnError)
{
    auto view = shownView(0, 100, 480, 700);
    auto log = record(*view);
    // An IRC port: WebKit shows about:blank and reports no failure itself.
    view->loadURL("http://127.0.0.1:6666/");
    // An outcome must arrive all the same, otherwise the caller would wait forever for a page that
    // never comes.
    ASSERT_TRUE(pumpUntil([&] { return log->ended(); }));
    EXPECT_EQ(log->events, std::vector<std::string>{WebView::ERROR});
    pumpFor(500ms);
    EXPECT_EQ(log->events.size(), 1u);
}

TEST_F(EmbeddedWebViewTest, DisposeMidLoadTakesThePageOffTheScreenAtOnce)
{
    LoopbackServer server;
    // The request is accepted but gets no answer, which keeps the load unfinished for as long as
    // the test needs.
    server.neverAnswer("GET", "/slow");
    auto view = shownView(0, 100, 480, 700);
    auto log = record(*view);
    view->loadURL(server.url("/slow"));
    // Once the request has arrived the load is certainly under way, so the dispose() below really
    // interrupts it.
    ASSERT_TRUE(pumpUntil([&] { return server.requestCount() > 0; }));
    const auto windows = children();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_TRUE(geometry(windows[0]).viewable);

    view->dispose();
    // No pump in between: the window is gone from the server already.
    EXPECT_TRUE(children().empty());
    // The old window id is now unknown to the server, which geometry() reports as not viewable.
    EXPECT_FALSE(geometry(windows[0]).viewable);
    EXPECT_EQ(host->viewCount(), 0u);
    // A second dispose() must do nothing.
    view->dispose();

    pumpFor(500ms);
    EXPECT_TRUE(log->events.empty()) << "a late outcome never arrives";
    // Both no value and a different interval pass: the host may have other reasons to wake up,
    // just not the page's rate.
    EXPECT_NE(host->secondsUntilNextPump(), std::optional<double>(WebViewHost::kEmbeddedPumpSeconds))
        << "no need to keep waking up without a page";
    // The stage's own drawing shows again where the page was.
    EXPECT_TRUE(pumpUntil([] { return pixel(240, 400) == 0xFF0000; }, 5s));
}

TEST_F(EmbeddedWebViewTest, TheEngineStopsWithTheLastPageAndStartsAgainForTheNext)
{
    LoopbackServer server(certificates->serverCertFile(), certificates->serverKeyFile());
    server.reply("GET", "/lostpassword", ServerReply{200, {}, kGreenPage, "text/html"});
    const std::string url = "https://127.0.0.1:" + std::to_string(server.port()) + "/lostpassword";
    // The second round is the real test: it needs a working engine after the first one was shut
    // down.
    for (int open = 1; open <= 2; ++open) {
        SCOPED_TRACE("open " + std::to_string(open));
        auto view = shownView(0, 100, 480, 700);
        // The engine runs as soon as the view is attached, before any pump.
        EXPECT_TRUE(host->engineRunning());
        auto log = record(*view);
        // Over https: the authority trusted before the first start holds
        // for the restarted engine too.
        view->loadURL(url);
        ASSERT_TRUE(pumpUntil([&] { return log->ended(); }));
        EXPECT_EQ(log->events, std::vector<std::string>{WebView::COMPLETE}) << log->message;
        EXPECT_TRUE(pumpUntil([] { return pixel(240, 400) == 0x00FF00; }, 10s)) << std::hex << pixel(240, 400);
        view->dispose();
        // One pump after the last dispose() has to be enough to stop the engine.
        host->pump();
        EXPECT_FALSE(host->engineRunning()) << "no page left: the engine's context and processes go";
    }
}

TEST_F(EmbeddedWebViewTest, EscapeInsideThePageIsTheBackKey)
{
    LoopbackServer server;
    server.reply("GET", "/page", ServerReply{200, {}, kGreenPage, "text/html"});
    auto view = shownView(0, 100, 480, 700);
    auto log = record(*view);
    view->loadURL(server.url("/page"));
    ASSERT_TRUE(pumpUntil([&] { return log->ended(); }));

    int backPresses = 0;
    auto connection = host->backPressed().add([&] { ++backPresses; });
    // The counter belongs to the whole suite, so only its change during this test means anything.
    const int focusLostBefore = focusLost;

    // A click in the page gives it the keyboard.
    XTestFakeMotionEvent(display, -1, 240, 400, CurrentTime);
    // XTest events go through the server like real input. The pointer was placed in screen
    // coordinates, which match the window's because it was created at 0, 0.
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    pumpFor(300ms);

    // XTest wants key codes, so the symbol is looked up first. Every press is paired with a
    // release, as a key left down would repeat and stay held for later tests.
    auto press = [](KeySym key) {
        const KeyCode code = XKeysymToKeycode(display, key);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XSync(display, False);
    };
    // A letter goes first: if every key were reported as back, the Escape check alone would not
    // notice.
    press(XK_a);
    pumpFor(300ms);
    EXPECT_EQ(backPresses, 0) << "other keys stay with the page";

    press(XK_Escape);
    EXPECT_TRUE(pumpUntil([&] { return backPresses == 1; }, 5s));
    EXPECT_EQ(focusLost, focusLostBefore) << "the page taking the keyboard must not deactivate the app";
    // The listener refers to a local counter while the host lives on after this test, so it has to
    // be removed here.
    connection.disconnect();
}

TEST_F(EmbeddedWebViewTest, TheSdlWindowGoingFirstLeavesTheHostSafeToDestroy)
{
    // Its own window and host: this one is destroyed under a live page.
    SDL_Window* other = SDL_CreateWindow("other", 0, 0, 200, 200, SDL_WINDOW_SHOWN);
    ASSERT_NE(other, nullptr) << SDL_GetError();
    auto otherHost = std::make_unique<WebViewHost>(other, *browser);
    auto view = otherHost->createView();
    // Placed before it is attached, the reverse of shownView(); a view has to accept both orders.
    view->setViewport(0, 20, 200, 180);
    view->attach();
    view->loadURL("http://127.0.0.1:" + std::to_string(refusedPort()) + "/");
    // X destroys a window's children along with it, so the page's own window goes too, without the
    // view being told first.
    SDL_DestroyWindow(other);
    // Each of these steps now meets a window that is gone: the pump, the move and the host's own
    // clean-up must all get through it.
    otherHost->pump();
    view->setViewport(0, 10, 100, 100);
    otherHost.reset();
    // The test still holds the view, so destroying the host cannot free it; the host has to
    // dispose it instead.
    EXPECT_TRUE(view->isDisposed());
    // Pumps the suite's host, so that work left over from the destroyed one would show up here and
    // not in a later test.
    pumpFor(200ms);
}

TEST_F(EmbeddedWebViewTest, StartingGtkLeavesTheProcessLocaleAlone)
{
    // Numbers are written and parsed in the C locale (JSON, settings); a
    // user locale with a decimal comma must not take over.
    auto view = host->createView();
    // A null argument only asks for the current locale. Had GTK adopted the environment's locale,
    // the answer would be C.UTF-8, which is set at the top of these tests, and not the C every
    // program starts with.
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
}
