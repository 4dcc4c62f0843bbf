#include "platform/webview/WebView.h"

#include "WebViewTestSupport.h"
#include "platform/debug/DebugCapture.h"
#include "platform/device/SystemBrowser.h"
#include "platform/webview/RecordingWebView.h"
#include "platform/webview/WebViewHost.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace kwibo::platform;
using kwibo::testing::record;

namespace {

// The screens' use of a view, on the recording backend.
class RecordingViewTest : public ::testing::Test {
protected:
    // The host hands out the base type; the cast gives access to completeLoad(), failLoad(),
    // loads() and shownPixels(), which the tests steer and read.
    std::shared_ptr<RecordingWebView> make()
    {
        auto view = std::dynamic_pointer_cast<RecordingWebView>(host.createView());
        EXPECT_NE(view, nullptr);
        return view;
    }

    SystemBrowser browser;
    WebViewHost host{WebViewHost::Backend::Recording, nullptr, browser};
};

using Pixels = WebViewport::Pixels;

} // namespace

TEST_F(RecordingViewTest, ShowsAtTheRoundedViewportOnlyWhileAttached)
{
    auto view = make();
    view->setViewport(0, 82.5, 480, 717.5);
    EXPECT_TRUE(view->shownPixels().empty()) << "not attached yet";
    EXPECT_EQ(view->viewport(), (WebViewport{0, 82.5, 480, 717.5}));

    view->attach();
    EXPECT_TRUE(view->isAttached());
    // The top edge 82.5 rounds to 83 and the bottom edge 82.5 + 717.5 = 800 stays, which leaves a
    // height of 717.
    EXPECT_EQ(view->shownPixels(), (Pixels{0, 83, 480, 717}));

    view->setViewport(0, 100, 640, 860);
    EXPECT_EQ(view->shownPixels(), (Pixels{0, 100, 640, 860}));

    DebugCapture capture;
    // A refused viewport changes nothing: the view keeps the last valid one and stays where it is
    // shown. Each refusal writes one debug line.
    view->setViewport(0, std::numeric_limits<double>::quiet_NaN(), 640, 860);
    view->setViewport(0, 0, -1, 860);
    EXPECT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(view->viewport(), (WebViewport{0, 100, 640, 860}));
    EXPECT_EQ(view->shownPixels(), (Pixels{0, 100, 640, 860}));

    view->dispose();
    EXPECT_FALSE(view->isAttached());
    EXPECT_TRUE(view->shownPixels().empty());
    // Placing and attaching would show a live view; after dispose() both have no effect.
    view->setViewport(1, 2, 3, 4);
    view->attach();
    EXPECT_TRUE(view->shownPixels().empty()) << "a disposed view never shows again";
}

TEST_F(RecordingViewTest, TakesAPageZoomAboveZeroOnly)
{
    auto view = make();
    EXPECT_DOUBLE_EQ(view->pageZoom(), 1.0);
    view->setPageZoom(3.0);
    EXPECT_DOUBLE_EQ(view->pageZoom(), 3.0);
    DebugCapture capture;
    // Not-a-number compares false with everything, so a check for "zero or less" alone would let
    // it through. All four values leave the zoom at 3.0 and write one line each.
    for (double refused :
         {0.0, -2.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        view->setPageZoom(refused);
        EXPECT_DOUBLE_EQ(view->pageZoom(), 3.0) << refused;
    }
    EXPECT_EQ(capture.lines().size(), 4u);
}

TEST_F(RecordingViewTest, ReportsEachLoadsOutcomeOnceAndOnlyFromThePump)
{
    auto view = make();
    view->loadURL("https://www.example.test/lostpassword");
    // Listeners added after the call still hear the outcome.
    auto log = record(*view);
    EXPECT_TRUE(view->isLoading());
    EXPECT_EQ(view->loads(), std::vector<std::string>{"https://www.example.test/lostpassword"});
    EXPECT_EQ(view->url(), "https://www.example.test/lostpassword");

    // A running load alone needs no wake-up on this backend; only an outcome that waits to be
    // reported does.
    EXPECT_FALSE(host.secondsUntilNextPump().has_value());
    ASSERT_TRUE(view->completeLoad());
    EXPECT_FALSE(view->completeLoad()) << "a load ends once";
    EXPECT_FALSE(view->failLoad());
    EXPECT_TRUE(log->events.empty()) << "events come from the pump only";
    EXPECT_EQ(host.secondsUntilNextPump(), 0.0);

    host.pump();
    EXPECT_EQ(log->events, std::vector<std::string>{WebView::COMPLETE});
    EXPECT_FALSE(view->isLoading());
    // The first pump used the outcome up, so a second one has nothing to report.
    host.pump();
    EXPECT_EQ(log->events.size(), 1u);
    EXPECT_FALSE(host.secondsUntilNextPump().has_value());

    // The same view takes another load after the first has ended, and the log goes on from there.
    view->loadURL("http://www.example.test/second");
    ASSERT_TRUE(view->failLoad("refused"));
    host.pump();
    EXPECT_EQ(log->events, (std::vector<std::string>{WebView::COMPLETE, WebView::ERROR}));
    EXPECT_EQ(log->message, "refused");
}

TEST_F(RecordingViewTest, ANewLoadReplacesAnOutcomeNotYetReported)
{
    auto view = make();
    auto log = record(*view);
    view->loadURL("https://a.example.test/");
    view->failLoad("first");
    view->loadURL("https://b.example.test/");
    // The failure of the first address is gone and the second load is still running, so this pump
    // stays silent.
    host.pump();
    EXPECT_TRUE(log->events.empty());
    view->completeLoad();
    host.pump();
    EXPECT_EQ(log->events, std::vector<std::string>{WebView::COMPLETE});
}

TEST_F(RecordingViewTest, RefusesAddressesThatAreNotPlainWebLinks)
{
    const std::string refused[] = {
        "",
        "javascript:alert(1)",
        "file:///etc/passwd",
        "about:blank",
        "https://a b.test/",
        "https://u@evil.test/",
        "https://example.test/\r\n",
    };
    // A new view on each round, so that loads() and the log hold nothing from the address before.
    for (const auto& url : refused) {
        auto view = make();
        auto log = record(*view);
        DebugCapture capture;
        view->loadURL(url);
        EXPECT_FALSE(view->isLoading()) << url;
        // The load never begins, but the caller still gets an ERROR, and like any other outcome it
        // comes from the pump.
        EXPECT_TRUE(view->loads().empty()) << url;
        host.pump();
        EXPECT_EQ(log->events, std::vector<std::string>{WebView::ERROR}) << url;
        EXPECT_NE(log->message.find("address refused"), std::string::npos) << url;
        // Leaves out the short entries: about:blank has 11 characters and is skipped,
        // javascript:alert(1) has 19 and is checked.
        if (url.size() > 12) {
            EXPECT_FALSE(capture.contains(url)) << "the address stays out of debug lines";
        }
    }
}

TEST_F(RecordingViewTest, EveryNavigationOffThePagesSiteIsAnError)
{
    auto view = make();
    auto log = record(*view);
    EXPECT_FALSE(view->navigate("https://www.example.test/")) << "no site before a load";
    host.pump();
    EXPECT_EQ(log->events, std::vector<std::string>{WebView::ERROR});
    log->events.clear();

    // A redirect off the site while the page loads: the load's outcome.
    view->loadURL("https://www.example.test/lostpassword");
    EXPECT_TRUE(view->navigate("https://www.example.test/lostpassword/form"));
    {
        DebugCapture capture;
        EXPECT_FALSE(view->navigate("http://www.example.test/collect?email=parent%40example.test"));
        EXPECT_TRUE(capture.contains("http://www.example.test/collect"));
        EXPECT_FALSE(capture.contains("parent")) << "what the form carried stays out of debug lines";
    }
    EXPECT_FALSE(view->isLoading());
    EXPECT_FALSE(view->completeLoad()) << "the load ended with the refusal";
    host.pump();
    EXPECT_EQ(log->events, std::vector<std::string>{WebView::ERROR});
    EXPECT_FALSE(log->message.empty());

    // After the load: one more "error" per pump however often the page
    // tries, and one that follows a "complete" still due is not lost.
    view->loadURL("https://www.example.test/lostpassword");
    view->completeLoad();
    for (const char* url : {"https://evil.test/", "https://www.example.test:444/", "http://evil.test/"}) {
        EXPECT_FALSE(view->navigate(url)) << url;
    }
    host.pump();
    EXPECT_EQ(log->events, (std::vector<std::string>{WebView::ERROR, WebView::COMPLETE, WebView::ERROR}));
    host.pump();
    EXPECT_EQ(log->events.size(), 3u);

    view->dispose();
    EXPECT_FALSE(view->navigate("http://evil.test/"));
    host.pump();
    EXPECT_EQ(log->events.size(), 3u);
}

TEST_F(RecordingViewTest, AnOutcomeCausedByAListenerWaitsForTheNextPump)
{
    auto view = make();
    auto log = record(*view);
    view->addEventListener(WebView::COMPLETE, [&](Event&) { view->loadURL("about:blank"); });
    view->loadURL("https://www.example.test/");
    view->completeLoad();
    EXPECT_FALSE(view->navigate("http://evil.test/"));
    host.pump();
    EXPECT_EQ(log->events, std::vector<std::string>{WebView::COMPLETE}) << "the new load drops the rest";
    host.pump();
    EXPECT_EQ(log->events, (std::vector<std::string>{WebView::COMPLETE, WebView::ERROR}));
}

TEST_F(RecordingViewTest, DisposeMidLoadSilencesTheViewAndIsSafeTwice)
{
    auto view = make();
    auto log = record(*view);
    view->setViewport(0, 100, 640, 860);
    view->attach();
    view->loadURL("https://www.example.test/lostpassword");
    ASSERT_EQ(host.viewCount(), 1u);

    view->dispose();
    EXPECT_TRUE(view->isDisposed());
    EXPECT_FALSE(view->isLoading());
    EXPECT_TRUE(view->shownPixels().empty());
    EXPECT_EQ(host.viewCount(), 0u) << "nothing left on the screen";
    EXPECT_FALSE(view->completeLoad()) << "a late complete never arrives";
    view->dispose();

    DebugCapture capture;
    view->loadURL("https://www.example.test/again");
    // Still the one load from before dispose(). Unlike a refused address, a load on a disposed
    // view doesn't even bring an ERROR.
    EXPECT_EQ(view->loads().size(), 1u);
    host.pump();
    EXPECT_TRUE(log->events.empty());
    EXPECT_FALSE(host.secondsUntilNextPump().has_value());
}

TEST_F(RecordingViewTest, DisposeDropsAnOutcomeWaitingForThePump)
{
    auto view = make();
    auto log = record(*view);
    view->loadURL("https://www.example.test/");
    // The outcome is set and only waits to be reported, so the pump must find it dropped and not
    // deliver it to a disposed view.
    view->completeLoad();
    view->dispose();
    host.pump();
    EXPECT_TRUE(log->events.empty());
}

TEST_F(RecordingViewTest, ListenersMayDisposeOrDropViewsDuringThePump)
{
    // The screen's pattern: it owns the view and lets go of it in the
    // listener of one view while another view's outcome is also due.
    std::shared_ptr<WebView> first = make();
    std::shared_ptr<WebView> second = make();
    auto secondLog = record(*second);
    // Captures first by reference; a copied pointer would make the view own itself through its
    // listener. After the reset the test holds no reference any more, so the view has to last
    // until the listener returns by other means.
    first->addEventListener(WebView::COMPLETE, [&](Event&) {
        first->dispose();
        first.reset();
    });
    first->loadURL("https://one.example.test/");
    second->loadURL("https://two.example.test/");
    // Both outcomes are set before the pump, so the first view goes away while the second one's is
    // still waiting.
    std::dynamic_pointer_cast<RecordingWebView>(first)->completeLoad();
    std::dynamic_pointer_cast<RecordingWebView>(second)->completeLoad();

    host.pump();
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(secondLog->events, std::vector<std::string>{WebView::COMPLETE});
    // The second view still counts although it was never attached: the number is that of views not
    // yet disposed.
    EXPECT_EQ(host.viewCount(), 1u);
}

TEST_F(RecordingViewTest, DroppingTheLastReferenceDisposesTheView)
{
    auto view = make();
    view->attach();
    // Watches the view without owning it. That it expires with the test's pointer shows that the
    // host holds no owning reference between pumps.
    std::weak_ptr<WebView> weak = view;
    view.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(host.viewCount(), 0u);
}

TEST(WebViewHostTest, DestroyingTheHostDisposesItsViews)
{
    std::shared_ptr<RecordingWebView> view;
    SystemBrowser browser;
    {
        WebViewHost host(WebViewHost::Backend::Recording, nullptr, browser);
        view = std::dynamic_pointer_cast<RecordingWebView>(host.createView());
        view->attach();
        view->loadURL("https://www.example.test/");
    }
    EXPECT_TRUE(view->isDisposed());
    EXPECT_FALSE(view->completeLoad());
    view->dispose();
}

TEST(WebViewHostTest, AListenerMayDestroyTheHostDuringItsPump)
{
    SystemBrowser browser;
    auto host = std::make_unique<WebViewHost>(WebViewHost::Backend::Recording, nullptr, browser);
    auto first = std::dynamic_pointer_cast<RecordingWebView>(host->createView());
    auto second = std::dynamic_pointer_cast<RecordingWebView>(host->createView());
    auto secondLog = record(*second);
    first->addEventListener(WebView::COMPLETE, [&](Event&) { host.reset(); });
    first->loadURL("https://one.example.test/");
    second->loadURL("https://two.example.test/");
    first->completeLoad();
    second->completeLoad();

    host->pump();
    EXPECT_EQ(host, nullptr);
    EXPECT_TRUE(secondLog->events.empty()) << "the host's views went with it";
    EXPECT_TRUE(second->isDisposed());
}

TEST(WebViewHostTest, APumpInsideAPumpDoesNothing)
{
    SystemBrowser browser;
    WebViewHost host(WebViewHost::Backend::Recording, nullptr, browser);
    auto first = std::dynamic_pointer_cast<RecordingWebView>(host.createView());
    auto second = std::dynamic_pointer_cast<RecordingWebView>(host.createView());
    std::vector<std::string> order;
    first->addEventListener(WebView::COMPLETE, [&](Event&) {
        order.push_back("first");
        host.pump();
    });
    second->addEventListener(WebView::COMPLETE, [&](Event&) { order.push_back("second"); });
    first->loadURL("https://one.example.test/");
    second->loadURL("https://two.example.test/");
    first->completeLoad();
    second->completeLoad();
    host.pump();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}
