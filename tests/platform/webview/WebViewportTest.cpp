#include "platform/webview/WebViewport.h"

#include <gtest/gtest.h>

#include <limits>

using kwibo::platform::WebViewport;
using Pixels = WebViewport::Pixels;

TEST(WebViewportTest, RoundsEachEdgeSoViewsStillMeetTheirNeighbours)
{
    struct Case {
        WebViewport viewport;
        Pixels pixels;
    };
    const Case cases[] = {
        // The bar ends at a whole pixel (640 x 960, scale 2, bar 50 points).
        {{0, 100, 640, 860}, {0, 100, 640, 860}},
        // The bar ends mid-pixel (480 x 800, scale 1.5, bar 55 points): the
        // view still reaches the screen's bottom edge.
        {{0, 82.5, 480, 717.5}, {0, 83, 480, 717}},
        {{0.4, 0.6, 10.2, 10.2}, {0, 1, 11, 10}},
        {{-0.5, -1.5, 1, 3}, {0, -1, 1, 3}},
        {{5, 5, 0, 0}, {5, 5, 0, 0}},
        // Beyond what X11 coordinates hold: clamped, never overflowing.
        {{-1e12, 0, 2e12, 1e9}, {-16000, 0, 32000, 16000}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.viewport.pixels(), c.pixels)
            << c.viewport.x << "," << c.viewport.y << " " << c.viewport.width << "x" << c.viewport.height;
    }
}

TEST(WebViewportTest, NonFiniteOrNegativeSizesAreNotValid)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const WebViewport invalid[] = {
        {nan, 0, 1, 1}, {0, inf, 1, 1}, {0, 0, -1, 1}, {0, 0, 1, -0.5}, {0, 0, inf, 1}, {1e308, 0, 1e308, 1},
    };
    for (const auto& v : invalid) {
        EXPECT_FALSE(v.valid());
        EXPECT_TRUE(v.pixels().empty());
    }
    EXPECT_TRUE((WebViewport{0, 0, 0, 0}).valid());
    EXPECT_TRUE((WebViewport{}).pixels().empty());
}
