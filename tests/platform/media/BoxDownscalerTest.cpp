#include "platform/media/BoxDownscaler.h"

#include <gtest/gtest.h>

#include <vector>

namespace kwibo::platform {
namespace {

TEST(BoxDownscalerTest, FitKeepsTheShapeAndNeverGrows)
{
    struct Case {
        int width, height, side;
        int expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {200, 200, 40, 40, 40}, {80, 80, 40, 40, 40},   {40, 40, 80, 40, 40},    {4096, 4096, 100, 100, 100},
        {300, 150, 40, 40, 20}, {150, 300, 40, 20, 40}, {1000, 3, 10, 10, 1},    {101, 100, 50, 50, 50},
        {75, 75, 75, 75, 75},   {4096, 1, 1, 1, 1},     {200, 200, 0, 200, 200}, {200, 200, -1, 200, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " in " + std::to_string(c.side));
        const auto size = BoxDownscaler::fit(c.width, c.height, c.side);
        EXPECT_EQ(size.width, c.expectedWidth);
        EXPECT_EQ(size.height, c.expectedHeight);
    }
}

TEST(BoxDownscalerTest, EachTargetPixelIsItsBoxAveragedByAlpha)
{
    // 4 x 2 into 2 x 1: the left box two opaque colours, the right one an
    // opaque red beside a transparent black, which must not darken it.
    const std::vector<std::uint32_t> top = {0xFF000000, 0xFF204060, 0xFFFF0000, 0x00000000};
    const std::vector<std::uint32_t> bottom = {0xFF402010, 0xFF6080A0, 0xFFFF0000, 0x00000000};
    BoxDownscaler scaler({4, 2}, {2, 1});
    scaler.addRow(0, top.data(), 4);
    scaler.addRow(1, bottom.data(), 4);
    const Bitmap out = scaler.finish(true);
    ASSERT_EQ(out.width(), 2);
    ASSERT_EQ(out.height(), 1);
    EXPECT_EQ(out.getPixel32(0, 0), 0xFF303844u);
    EXPECT_EQ(out.getPixel32(1, 0), 0x80FF0000u);

    // Boxes of unequal size (3 columns into 2), and a box wholly transparent.
    BoxDownscaler uneven({3, 1}, {2, 1});
    const std::vector<std::uint32_t> row = {0xFF0000FF, 0xFF0000FF, 0x0012FF34};
    uneven.addRow(0, row.data(), 3);
    const Bitmap second = uneven.finish(true);
    EXPECT_EQ(second.getPixel32(0, 0), 0xFF0000FFu);
    EXPECT_EQ(second.getPixel32(1, 0), 0x00000000u);
}

TEST(BoxDownscalerTest, StridedRowsInAnyOrderGiveThePlainResult)
{
    // The same 8 x 8 image, once row by row and once as Adam7-like passes
    // (every other column of every other row first, the rest after).
    const auto pixel = [](int x, int y) {
        return 0xFF000000u | static_cast<std::uint32_t>(x * 31 + y * 7) * 0x010203u;
    };
    BoxDownscaler plain({8, 8}, {3, 3});
    BoxDownscaler strided({8, 8}, {3, 3});
    for (int y = 0; y < 8; ++y) {
        std::vector<std::uint32_t> row;
        row.reserve(8);
        for (int x = 0; x < 8; ++x) {
            row.push_back(pixel(x, y));
        }
        plain.addRow(y, row.data(), 8);
    }
    for (int y = 7; y >= 0; --y) {
        for (int first : {1, 0}) {
            std::vector<std::uint32_t> part;
            for (int x = first; x < 8; x += 2) {
                part.push_back(pixel(x, y));
            }
            strided.addRow(y, part.data(), static_cast<int>(part.size()), first, 2);
        }
    }
    // Out of the image: ignored.
    const std::uint32_t stray = 0xFFFFFFFF;
    strided.addRow(8, &stray, 1);
    strided.addRow(-1, &stray, 1);
    strided.addRow(0, &stray, 1, 9, 1);
    EXPECT_EQ(plain.finish(false).pixels(), strided.finish(false).pixels());
}

} // namespace
} // namespace kwibo::platform
