/*
 * Opens the explanation screen in a full navigator and checks its slides, their layout and the
 * link between the scroll container and the page indicator. The helper class changes to the screen
 * and runs two seconds of frames, after which the tests read the container and the indicator
 * through the view on top. Input comes from a swipe, a tap or a new indicator index, and frames
 * must then run before the scroll position is final. Page and position go together: on the
 * 320-point stage, page 1 lies at 320 and page 2 at 640.
 */
#include "app/view/explanation/ExplanationView.h"

#include "app/model/constants/Constants.h"
#include "app/model/constants/ScreenConstants.h"
#include "app/view/navigator/NavigatorShell.h"
#include "app/view/utils/Utils.h"
#include "platform/display/EventType.h"
#include "platform/display/Image.h"
#include "platform/scrolling/PageIndicator.h"
#include "platform/scrolling/ScrollContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kwibo {
namespace {

// The explanation screen over the login screen, as the login screen's
// explanation button shows it, in a market.
class ExplanationScreen {
public:
    explicit ExplanationScreen(std::string market = "us", int width = 320, int height = 480)
        : shell_(width, height, std::move(market))
    {
        shell_.changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_EXPLANATION,
                                                                .data = std::string("About"),
                                                                .sideMenuEnabled = false,
                                                                .rewardEnabled = false,
                                                                .tipsEnabled = false}));
        // Leaves time for the slides to load and the screen to come to rest, so that tests start
        // from a built view.
        shell_.settle(2.0);
    }

    testing::NavigatorShell& shell() { return shell_; }
    // Null when another screen is on top. container() and indicator() use the result unchecked, so
    // they may be called only while the explanation screen is showing.
    ExplanationView* view() { return dynamic_cast<ExplanationView*>(shell_.navigator().currentScreen()); }
    platform::ScrollContainer& container() { return *view()->container(); }
    platform::PageIndicator& indicator() { return *view()->pageIndicator(); }

    // A finger dragged across the slides from right to left, then let go.
    void swipeLeft()
    {
        auto& h = shell_.harness();
        // Bounds are taken in stage coordinates because the touches are given in them.
        const auto b = container().getBounds(&h.stage());
        const float y = b.y + 100.0f;
        // On a stage 320 wide the finger starts at 256, and six moves of 30 bring it to 76. A
        // stage narrower than 225 would let the drag run off the left edge.
        const float from = static_cast<float>(Constants::stageWidth()) * 0.8f;
        h.touchBegan(0, from, y);
        for (int i = 1; i <= 6; ++i) {
            // One frame per move, so the container sees a drag spread over time and not a single
            // jump.
            h.step();
            h.touchMoved(0, from - 30.0f * static_cast<float>(i), y);
        }
        // Lets go where the last move ended, 6 times 30 from the start, so the release adds no
        // distance.
        h.touchEnded(0, from - 180.0f, y);
    }

private:
    testing::NavigatorShell shell_;
};

TEST(ExplanationScreenTest, EachMarketShowsTheThreeSlidesOfItsOwnAtlas)
{
    for (const std::string market : {"nl", "us", "pl"}) {
        SCOPED_TRACE(market);
        ExplanationScreen screen(market);
        ASSERT_NE(screen.view(), nullptr);
        ASSERT_TRUE(screen.view()->isBuilt());
        // NOLINTBEGIN(performance-inefficient-string-concatenation): the names once per market
        EXPECT_EQ(screen.view()->slideNames(), (std::vector<std::string>{"slides_" + market + "/slide1_" + market,
                                                                         "slides_" + market + "/slide2_" + market,
                                                                         "slides_" + market + "/slide3_" + market}));
        // NOLINTEND(performance-inefficient-string-concatenation)
        // The other markets' atlases stay on disk.
        for (const std::string other : {"nl", "us", "pl"}) {
            // True for the market's own atlas and false for the other two: under "pl",
            // "slides_pl.png" must be loaded while the "nl" and "us" files must not.
            EXPECT_EQ(screen.view()->loadsAssetFile("slides_" + other + ".png"), other == market) << other;
            EXPECT_EQ(screen.view()->loadsAssetFile("slides_" + other + ".atlas.json"), other == market) << other;
        }
        EXPECT_EQ(screen.container().numChildren(), 3);
        // Three children alone would not prove three pages; the container and the indicator must
        // both arrive at the same number.
        EXPECT_EQ(screen.container().horizontalPageCount(), 3);
        EXPECT_EQ(screen.indicator().pageCount(), 3);
        EXPECT_EQ(screen.indicator().selectedIndex(), 0) << "slide 1 first";
        EXPECT_EQ(screen.container().horizontalPageIndex(), 0);
    }
}

TEST(ExplanationScreenTest, TheSlideOnViewIsCentredAboveTheIndicator)
{
    ExplanationScreen screen;
    auto& c = screen.container();
    const auto* slide = c.childAt(0);
    ASSERT_NE(slide, nullptr);
    // The 320 x 480 design with its 50-point bar.
    // NOLINTNEXTLINE(bugprone-integer-division): whole-pixel halves, as the view lays them out
    EXPECT_FLOAT_EQ(c.x(), static_cast<float>(160 - static_cast<int>(slide->width()) / 2));
    // This comes to 370 less the slide's height. A slide placed at the container's top therefore
    // ends at 370, six points above the indicator at 376.
    EXPECT_FLOAT_EQ(c.y(), 480.0f - 50.0f - slide->height() - 60.0f);
    EXPECT_FLOAT_EQ(c.width(), 320.0f);
    EXPECT_FLOAT_EQ(c.height(), ExplanationView::kContainerHeight);
    auto& indicator = screen.indicator();
    EXPECT_FLOAT_EQ(indicator.y(), 376.0f);
    // NOLINTNEXTLINE(bugprone-integer-division): whole-pixel halves, as the view lays them out
    EXPECT_FLOAT_EQ(indicator.x(), static_cast<float>(160 - static_cast<int>(indicator.width()) / 2));
    EXPECT_FLOAT_EQ(indicator.gap(), 3.0f);
    EXPECT_EQ(indicator.padding(), platform::Insets::all(6.0f));
    // The padding of 6 on both sides makes 12 by itself, so a greater width shows that the symbols
    // were counted.
    EXPECT_GT(indicator.width(), 12.0f) << "measured with its symbols";
}

TEST(ExplanationScreenTest, ASwipeMovesTheIndicatorAndTheSlidesSettleOnTheNextPage)
{
    ExplanationScreen screen;
    // The drag covers 180 of the 320 points, more than half a page, so the slides should move on
    // and not fall back.
    screen.swipeLeft();
    screen.shell().settle(2.0);
    EXPECT_EQ(screen.indicator().selectedIndex(), 1) << "the indicator follows the slides";
    EXPECT_EQ(screen.container().horizontalPageIndex(), 1);
    EXPECT_FLOAT_EQ(screen.container().horizontalScrollPosition(), 320.0f);
    EXPECT_FALSE(screen.container().isScrolling()) << "the two settle instead of feeding each other";
}

TEST(ExplanationScreenTest, ChangingTheIndicatorScrollsToThatSlideWithinASecond)
{
    ExplanationScreen screen;
    int changes = 0;
    screen.indicator().addEventListener(platform::EventType::Change, [&](platform::Event&) { ++changes; });
    screen.indicator().setSelectedIndex(2);
    // Stops in the middle of the scroll, where the container is still between pages but the
    // indicator must already hold its new index.
    screen.shell().settle(0.5);
    EXPECT_TRUE(screen.container().isScrolling());
    EXPECT_GT(screen.container().horizontalScrollPosition(), 0.0f);
    EXPECT_EQ(screen.indicator().selectedIndex(), 2) << "the scroll's events never pull the indicator back";
    // Brings the total to 1.05 seconds, just past the one second the scroll may take.
    screen.shell().settle(0.55);
    EXPECT_FALSE(screen.container().isScrolling());
    // Page 2 times the page width of 320.
    EXPECT_FLOAT_EQ(screen.container().horizontalScrollPosition(), 640.0f);
    EXPECT_EQ(screen.container().horizontalPageIndex(), 2);
    // The scroll from slide 1 to slide 3 passes the middle one. A count of 1 shows that this did
    // not set the indicator again on the way.
    EXPECT_EQ(changes, 1);

    // And back again, the other way.
    screen.indicator().setSelectedIndex(0);
    screen.shell().settle(1.05);
    EXPECT_FLOAT_EQ(screen.container().horizontalScrollPosition(), 0.0f);
    EXPECT_EQ(screen.indicator().selectedIndex(), 0);
    EXPECT_EQ(changes, 2);
}

TEST(ExplanationScreenTest, ATapOnTheIndicatorPagesForward)
{
    ExplanationScreen screen;
    auto& h = screen.shell().harness();
    const auto b = screen.indicator().getBounds(&h.stage());
    // Two points inside the right edge, halfway down. From index 0 the tap gives 1 and not 2, so
    // it steps one page and does not jump to the last symbol.
    h.tap(b.x + b.width - 2.0f, b.y + b.height / 2.0f);
    EXPECT_EQ(screen.indicator().selectedIndex(), 1);
    screen.shell().settle(1.1);
    EXPECT_EQ(screen.container().horizontalPageIndex(), 1);
}

TEST(ExplanationScreenTest, EveryVisitStartsAtTheFirstSlide)
{
    ExplanationScreen screen;
    // Leaves the first visit on the last slide, so a position carried over to the next visit would
    // show.
    screen.indicator().setSelectedIndex(2);
    screen.shell().settle(1.1);
    // Kept for the comparison of addresses below and never dereferenced after the screen has been
    // left.
    auto* first = screen.view();
    screen.shell().navigator().signalBack.dispatch();
    screen.shell().settle(1.1);
    screen.shell().changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_EXPLANATION,
                                                                    .data = std::string("About"),
                                                                    .sideMenuEnabled = false,
                                                                    .rewardEnabled = false,
                                                                    .tipsEnabled = false}));
    screen.shell().settle(2.0);
    ASSERT_NE(screen.view(), nullptr);
    // A different view object, so the first slide comes from a newly made screen and not from an
    // old one scrolled back.
    EXPECT_NE(screen.view(), first);
    EXPECT_EQ(screen.indicator().selectedIndex(), 0);
    EXPECT_FLOAT_EQ(screen.container().horizontalScrollPosition(), 0.0f);
}

} // namespace
} // namespace kwibo
