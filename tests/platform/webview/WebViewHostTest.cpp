#include "platform/webview/WebViewHost.h"

#include "WebViewTestSupport.h"
#include "loopback/TempDirectory.h"
#include "loopback/TestCertificates.h"
#include "platform/debug/DebugCapture.h"
#include "platform/device/SystemBrowser.h"
#include "platform/webview/RecordingWebView.h"
#include "platform/webview/WebView.h"
#include "support/FakeBrowser.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace kwibo::platform;
using kwibo::testing::record;

TEST(WebViewBackendTest, RecordsWhereThereIsNoDisplay)
{
    SystemBrowser browser;
    EXPECT_EQ(WebViewHost::chooseBackend(nullptr), WebViewHost::Backend::Recording);
    EXPECT_EQ(WebViewHost(nullptr, browser).backend(), WebViewHost::Backend::Recording);

    // The test environment runs SDL's dummy driver, as CI does.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("web view", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    EXPECT_EQ(WebViewHost::chooseBackend(window), WebViewHost::Backend::Recording);
    {
        WebViewHost host(window, browser);
        EXPECT_NE(std::dynamic_pointer_cast<RecordingWebView>(host.createView()), nullptr);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(WebViewBackendTest, AnEmbeddedHostWithoutAnX11WindowOpensPagesInTheBrowser)
{
    DebugCapture capture;
    SystemBrowser browser;
    WebViewHost host(WebViewHost::Backend::Embedded, nullptr, browser);
    EXPECT_EQ(host.backend(), WebViewHost::Backend::Browser);
    EXPECT_TRUE(capture.contains("desktop's browser"));
}

namespace {

class BrowserViewTest : public ::testing::Test {
protected:
    SystemBrowser system;
    kwibo::testing::FakeBrowser browser{system};
    std::vector<std::string>& opened = browser.opened;
    WebViewHost host{WebViewHost::Backend::Browser, nullptr, system};
};

} // namespace

TEST_F(BrowserViewTest, OpensThePageInTheBrowserAndReportsComplete)
{
    auto view = host.createView();
    view->setViewport(0, 100, 640, 860);
    view->attach();
    auto log = record(*view);
    view->loadURL("https://www.example.test/lostpassword");
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.example.test/lostpassword"});
    EXPECT_TRUE(log->events.empty());
    // An outcome is waiting, so the pump is due at once.
    EXPECT_EQ(host.secondsUntilNextPump(), 0.0);
    host.pump();
    EXPECT_EQ(log->events, std::vector<std::string>{WebView::COMPLETE});
    view->dispose();
    view->dispose();
}

TEST_F(BrowserViewTest, ReportsErrorWhenTheBrowserCannotStartOrTheAddressIsRefused)
{
    browser.succeeds = false;
    auto view = host.createView();
    auto log = record(*view);
    view->loadURL("https://www.example.test/");
    host.pump();
    EXPECT_EQ(log->events, std::vector<std::string>{WebView::ERROR});

    browser.succeeds = true;
    DebugCapture capture;
    view->loadURL("file:///etc/passwd");
    host.pump();
    EXPECT_EQ(log->events, (std::vector<std::string>{WebView::ERROR, WebView::ERROR}));
    // The one entry is the first address: the fake notes an attempt even when the start fails. The
    // file address added nothing, yet its ERROR came through the pump all the same.
    EXPECT_EQ(opened.size(), 1u) << "a refused address never reaches the browser";
}

TEST(WebViewTrustTest, AcceptsOnlyACertificateFileForANamedHost)
{
    kwibo::loopback::TestCertificates certificates;
    kwibo::loopback::TempDirectory dir;
    const auto notPem = (dir.path() / "not.pem").string();
    std::ofstream(notPem) << "plain text\n";

    SystemBrowser browser;
    WebViewHost host(WebViewHost::Backend::Recording, nullptr, browser);
    DebugCapture capture;
    EXPECT_TRUE(host.trustAuthorityForHost(certificates.caFile(), "127.0.0.1"));
    EXPECT_FALSE(host.trustAuthorityForHost(certificates.caFile(), ""));
    EXPECT_FALSE(host.trustAuthorityForHost(notPem, "127.0.0.1"));
    EXPECT_FALSE(host.trustAuthorityForHost((dir.path() / "missing.pem").string(), "127.0.0.1"));
    EXPECT_EQ(capture.lines().size(), 3u);
}

// The engine's library is loaded only for the first embedded page, and takes
// the web view's base, the debug console and the events from the program:
// a program that links the web view (and links nothing of WebKit) must be
// able to load it, or embedded pages would quietly turn into the browser.
TEST(WebViewBackendTest, TheEngineLibraryLoadsIntoAProgramWithTheWebView)
{
    // RTLD_NOW resolves the library's undefined functions right here, so one the program fails to
    // provide makes dlopen() return null instead of failing at a later call.
    void* library = dlopen(KWIBO_WEBKIT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_NE(dlsym(library, "kwibo_webkit_backend_start"), nullptr);
}
