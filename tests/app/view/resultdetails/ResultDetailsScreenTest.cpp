/*
 * Opens the result details screen in a shell and checks the web view it owns through its life. The
 * first test fixes the bar size and both scale factors before opening the screen, as the expected
 * viewport is worked out from them. The second puts another screen underneath first, so that going
 * back has a target, and then watches the web view being disposed. Both reach the screen through
 * view(), and web() builds on that.
 */
#include "app/view/resultdetails/ResultDetailsView.h"

#include "app/model/children/ChildrenModel.h"
#include "app/model/children/ResultVO.h"
#include "app/model/constants/Constants.h"
#include "app/model/constants/LayoutConstants.h"
#include "app/model/constants/ScreenConstants.h"
#include "app/view/navigator/NavigatorShell.h"
#include "platform/runtime/Runtime.h"
#include "platform/webview/RecordingWebView.h"
#include "platform/webview/WebViewHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kwibo {
namespace {

class ResultDetailsScreenTest : public ::testing::Test {
protected:
    void open(testing::NavigatorShell& shell)
    {
        shell.changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_RESULT_DETAILS,
                                                               .data = std::string("Details"),
                                                               .sideMenuEnabled = false,
                                                               .rewardEnabled = false,
                                                               .tipsEnabled = false}));
    }
    // Null when the current screen is of another type, so a test that lands elsewhere gets a null
    // to assert on instead of a wrong cast.
    static ResultDetailsView* view(testing::NavigatorShell& shell)
    {
        return dynamic_cast<ResultDetailsView*>(shell.navigator().currentScreen());
    }
    // A non-null result also means view() is non-null, which is why the first test calls
    // view(shell) unchecked after its assertion on w.
    static platform::RecordingWebView* web(testing::NavigatorShell& shell)
    {
        auto* v = view(shell);
        return v != nullptr ? dynamic_cast<platform::RecordingWebView*>(v->webView().get()) : nullptr;
    }
};

TEST_F(ResultDetailsScreenTest, AnEmptyWebViewUnderTheBarWithTheBusyIndicatorUp)
{
    // The bar's height goes to pixels with the stage scale factor, as on the
    // forgot-password screen, also where it differs from the content scale.
    testing::NavigatorShell shell(480, 800);
    LayoutConstants::setNavBarSize(55);
    Constants::setStageScaleFactor(1.5);
    Constants::setContentScaleFactor(2.0);
    shell.children().setActiveChildID(7);
    auto result = std::make_shared<ResultVO>();
    result->id = 12;
    shell.children().setSelectedResult(result);
    open(shell);
    auto* w = web(shell);
    ASSERT_NE(w, nullptr) << "built at once, without asset folders";
    EXPECT_TRUE(w->isAttached());
    // The bar takes 55 * 1.5 = 82.5 pixels and leaves 800 - 82.5 = 717.5 for the page. With the
    // content scale of 2.0 by mistake it would be 110 and 690.
    EXPECT_EQ(w->viewport(), (platform::WebViewport{0, 82.5, 480, 717.5}));
    shell.settle(3.0);
    EXPECT_TRUE(w->loads().empty()) << "no page of result details exists: nothing loads";
    EXPECT_FALSE(w->isLoading());
    EXPECT_TRUE(view(shell)->isLoaderShowing()) << "with nothing loaded the indicator stays";
    EXPECT_FLOAT_EQ(view(shell)->x(), 0.0f);
}

TEST_F(ResultDetailsScreenTest, TheHideTakesThePageAwayAtItsStart)
{
    testing::NavigatorShell shell;
    shell.changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_ADD_CHILD,
                                                           .data = std::string("First"),
                                                           .backEnabled = false,
                                                           .firstInStack = true,
                                                           .sideMenuEnabled = false,
                                                           .rewardEnabled = false,
                                                           .tipsEnabled = false}));
    shell.settle();
    open(shell);
    shell.settle();
    auto* v = view(shell);
    ASSERT_NE(v, nullptr);
    // A copy of the pointer, so the web view can still be asked about its state after the screen
    // has let go of it.
    const auto webView = v->webView();
    ASSERT_NE(webView, nullptr);
    shell.navigator().signalBack.dispatch();
    // Checked before settle(): the disposal has to happen within the dispatch, not when the
    // transition ends.
    EXPECT_TRUE(webView->isDisposed());
    EXPECT_EQ(shell.harness().runtime().webViews().viewCount(), 0u);
    shell.settle();
    EXPECT_EQ(shell.navigator().currentScreenVO()->id, ScreenConstants::SCREEN_ADD_CHILD);
}

} // namespace
} // namespace kwibo
