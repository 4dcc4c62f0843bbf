/*
 * Opens the forgot-password screen over another screen and checks the web page it shows, using a
 * web view that records its loads and lets the test decide their outcome. The helper class puts a
 * root screen in the stack first, so that going back has somewhere to land. Its open() runs no
 * frames, which lets a test look at the state before the slide begins; tests that need the screen
 * at rest call settle themselves. Market, bar height and stage scale have to be set before the
 * screen is opened, since the page's address and viewport are worked out then.
 */
#include "app/view/forgotpassword/ForgotPasswordView.h"

#include "app/model/constants/Constants.h"
#include "app/model/constants/LayoutConstants.h"
#include "app/model/constants/ScreenConstants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/model/constants/WebsiteConstants.h"
#include "app/view/navigator/NavigatorShell.h"
#include "app/view/utils/Utils.h"
#include "platform/runtime/Runtime.h"
#include "platform/webview/RecordingWebView.h"
#include "platform/webview/WebViewHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kwibo {
namespace {

// A first screen, then the forgot-password screen over it as the login
// screen's link shows it, on the recording web view.
class ForgotPasswordScreen {
public:
    explicit ForgotPasswordScreen(int width = 320, int height = 480, platform::RuntimeOptions runtime = {})
        : shell_(width, height, "us", std::move(runtime))
    {
        // The root of the stack, without a back button. The test of going back expects to find
        // this screen again.
        shell_.changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_ADD_CHILD,
                                                                .data = std::string("First"),
                                                                .backEnabled = false,
                                                                .firstInStack = true,
                                                                .sideMenuEnabled = false,
                                                                .rewardEnabled = false,
                                                                .tipsEnabled = false}));
        shell_.settle();
    }

    // Opens the screen with the bar's height and the stage scale factor given.
    void open(std::optional<int> bar = std::nullopt, std::optional<double> stageScale = std::nullopt)
    {
        // Both values are static settings and not part of the screen's data, so they are set
        // before the change of screen that builds the view. Left out, they keep what the shell has
        // set.
        if (bar) {
            LayoutConstants::setNavBarSize(*bar);
        }
        if (stageScale) {
            Constants::setStageScaleFactor(*stageScale);
        }
        shell_.changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_FORGOT_PASSWORD,
                                                                .data = std::string("Password"),
                                                                .sideMenuEnabled = false,
                                                                .rewardEnabled = false,
                                                                .tipsEnabled = false}));
    }

    testing::NavigatorShell& shell() { return shell_; }
    platform::Runtime& runtime() { return shell_.harness().runtime(); }
    platform::WebViewHost& host() { return runtime().webViews(); }
    ForgotPasswordView* view() { return dynamic_cast<ForgotPasswordView*>(shell_.navigator().currentScreen()); }
    // Null when another screen is on top, when the view has no web view, or when that is not the
    // recording kind; a dynamic_cast of null gives null again.
    platform::RecordingWebView* web()
    {
        auto* v = view();
        return v != nullptr ? dynamic_cast<platform::RecordingWebView*>(v->webView().get()) : nullptr;
    }

private:
    testing::NavigatorShell shell_;
};

TEST(ForgotPasswordScreenTest, ThePageLiesUnderTheBarOnTheWholeWidth)
{
    struct Case {
        int width = 0;
        int height = 0;
        int bar = 0;
        double stageScale = 0;
        platform::WebViewport viewport;
        platform::WebViewport::Pixels pixels;
    };
    // The bar's height times the scale is the page's top, and the page takes the rest of the
    // height. For the first case 50 times 2 is 100, which leaves 860 of 960. For the second 55
    // times 1.5 is 82.5, which leaves 717.5 of 800; in whole pixels the top becomes 83 and the
    // height 717, so the page still ends at 800.
    for (const auto& c : {Case{640, 960, 50, 2.0, {0, 100, 640, 860}, {0, 100, 640, 860}},
                          Case{480, 800, 55, 1.5, {0, 82.5, 480, 717.5}, {0, 83, 480, 717}}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ForgotPasswordScreen screen(c.width, c.height);
        screen.open(c.bar, c.stageScale);
        auto* web = screen.web();
        // No frame has been run since open(), so the page must be made and placed within the
        // change of screen itself.
        ASSERT_NE(web, nullptr) << "built at once, without asset folders";
        EXPECT_TRUE(web->isAttached());
        EXPECT_EQ(web->viewport(), c.viewport);
        EXPECT_EQ(web->shownPixels(), c.pixels) << "on screen before the slide has even begun";
        EXPECT_DOUBLE_EQ(web->pageZoom(), c.stageScale) << "a CSS pixel is a stage point";
        EXPECT_TRUE(screen.view()->isLoaderShowing());
    }
}

TEST(ForgotPasswordScreenTest, TheStoredMarketChoosesTheWebsite)
{
    struct Case {
        const char* what;
        const char* stored;
        const char* website;
    };
    // The stored value has to match exactly. Whatever is not "nl", "us" or "pl" in lower case, the
    // empty value included, falls back to the US website.
    for (const auto& c :
         {Case{"nl", "nl", WebsiteConstants::WEBSITE_URL_NL}, Case{"us", "us", WebsiteConstants::WEBSITE_URL_US},
          Case{"pl", "pl", WebsiteConstants::WEBSITE_URL_PL},
          Case{"another value", "de", WebsiteConstants::WEBSITE_URL_US},
          Case{"an empty value", "", WebsiteConstants::WEBSITE_URL_US},
          Case{"upper case", "PL", WebsiteConstants::WEBSITE_URL_US}}) {
        SCOPED_TRACE(c.what);
        ForgotPasswordScreen screen;
        // The shell stores "us"; the store keeps no absent value.
        Utils::saveEncryptedString(screen.runtime().store(), StoreKeyConstants::COUNTRY, c.stored);
        // Opened after the market is stored, because the address is chosen when the screen is
        // built.
        screen.open();
        ASSERT_NE(screen.web(), nullptr);
        // The page name is added straight to the constant, so a separating slash has to be part of
        // the constant. The list holds one entry, so a second load would fail too.
        EXPECT_EQ(screen.web()->loads(), std::vector<std::string>{std::string(c.website) + "lostpassword"});
    }
    // Keeps the table meaningful: if these addresses were equal, a wrong fallback to the US
    // website would pass unnoticed.
    EXPECT_NE(std::string(WebsiteConstants::WEBSITE_URL_NL), WebsiteConstants::WEBSITE_URL_US);
    EXPECT_NE(std::string(WebsiteConstants::WEBSITE_URL_PL), WebsiteConstants::WEBSITE_URL_US);
}

TEST(ForgotPasswordScreenTest, TheDemoRunLoadsThePageOfItsApiServer)
{
    platform::RuntimeOptions runtime;
    // Given without a closing slash; the expected address has one between this and the page name.
    runtime.apiUrl = "https://127.0.0.1:8443/api";
    ForgotPasswordScreen screen(320, 480, runtime);
    // A market with a website of its own is stored, to show that the API server's address goes
    // before it.
    Utils::saveEncryptedString(screen.runtime().store(), StoreKeyConstants::COUNTRY, "nl");
    screen.open();
    ASSERT_NE(screen.web(), nullptr);
    EXPECT_EQ(screen.web()->loads(), std::vector<std::string>{"https://127.0.0.1:8443/api/lostpassword"});
}

TEST(ForgotPasswordScreenTest, TheBusyIndicatorGoesWhenThePageHasLoadedAndStaysOnAnError)
{
    for (const bool loads : {true, false}) {
        SCOPED_TRACE(loads ? "loaded" : "failed");
        ForgotPasswordScreen screen;
        screen.open();
        screen.shell().settle();
        ASSERT_NE(screen.web(), nullptr);
        // Only the chosen outcome is called, and it returns true when the web view accepted it. A
        // false here would mean that no load was waiting.
        ASSERT_TRUE(loads ? screen.web()->completeLoad() : screen.web()->failLoad("refused"));
        screen.shell().harness().step();
        // Hidden after a load, still showing after a failure.
        EXPECT_EQ(screen.view()->isLoaderShowing(), !loads);
        EXPECT_FALSE(screen.view()->isAlertShowing()) << "an error shows no alert";
        EXPECT_NE(screen.web(), nullptr) << "the page stays";
    }
}

TEST(ForgotPasswordScreenTest, GoingBackMidLoadTakesThePageAwayAtOnce)
{
    ForgotPasswordScreen screen;
    screen.open();
    screen.shell().settle();
    auto* view = screen.view();
    ASSERT_NE(view, nullptr);
    // A shared pointer of the test's own keeps the web view alive after the screen lets go of it,
    // so it can still be questioned below.
    const std::shared_ptr<platform::WebView> web = view->webView();
    ASSERT_TRUE(web->isLoading());
    EXPECT_EQ(screen.host().viewCount(), 1u);

    // No frame is run between this and the checks up to the settle, so they see what the signal
    // did by itself. The view is still read in that stretch and is not touched after the settle.
    screen.shell().navigator().signalBack.dispatch();
    EXPECT_TRUE(web->isDisposed()) << "at the start of the hide, before the slide";
    EXPECT_EQ(view->webView(), nullptr);
    EXPECT_EQ(screen.host().viewCount(), 0u) << "nothing left on the screen";
    EXPECT_TRUE(static_cast<platform::RecordingWebView&>(*web).shownPixels().empty());
    // The outcome is offered to a web view already disposed of, and false says it was not taken.
    EXPECT_FALSE(static_cast<platform::RecordingWebView&>(*web).completeLoad()) << "a late outcome never arrives";
    screen.shell().settle();
    EXPECT_EQ(screen.shell().navigator().currentScreenVO()->id, ScreenConstants::SCREEN_ADD_CHILD);
    // At x 0 the screen beneath has finished sliding in.
    EXPECT_FLOAT_EQ(screen.shell().navigator().currentScreen()->x(), 0.0f);
}

TEST(ForgotPasswordScreenTest, EveryVisitLoadsThePageAgainInANewWebView)
{
    ForgotPasswordScreen screen;
    screen.open();
    screen.shell().settle();
    // Holding the first web view keeps its address from being used again, so the comparison below
    // really tells two objects apart.
    const auto first = screen.view()->webView();
    screen.shell().navigator().signalBack.dispatch();
    screen.shell().settle();
    screen.open();
    screen.shell().settle();
    ASSERT_NE(screen.web(), nullptr);
    EXPECT_NE(screen.view()->webView(), first);
    // The new web view has its own record, so one load means that this visit loaded the page once.
    EXPECT_EQ(screen.web()->loads().size(), 1u);
    // One view in the host, so the first visit's web view was taken out and did not pile up behind
    // the second.
    EXPECT_EQ(screen.host().viewCount(), 1u);
}

} // namespace
} // namespace kwibo
