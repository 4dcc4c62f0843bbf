/*
 * Paints avatars at several sizes and judges them by measuring pixels, so no reference images are
 * needed. The helpers read coverage from the alpha byte and count white as the letter and rim; the
 * tests use them to check the disc's shape, its colours and where the initial sits. The last two
 * tests cover refused sizes and the reuse of encoded PNGs.
 */
#include "demo/AvatarPainter.h"

#include "demo/DemoFamily.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kwibo::demo {
namespace {

// Alpha is the top byte of the 32-bit pixel: 0x80FFFFFF gives 0x80.
std::uint32_t alpha(const platform::Bitmap& b, int x, int y)
{
    return b.getPixel32(x, y) >> 24;
}

// The share of a bitmap's opaque pixels that are white: the initial.
double whiteShare(const platform::Bitmap& b)
{
    int opaque = 0, white = 0;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            const auto p = b.getPixel32(x, y);
            if ((p >> 24) == 0xFF) {
                ++opaque;
                white += (p & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
            }
        }
    }
    // A bitmap without opaque pixels gives 0 instead of dividing by zero.
    return opaque == 0 ? 0.0 : static_cast<double>(white) / opaque;
}

TEST(AvatarPainterTest, DiscFillsTheSquareWithSmoothEdgesAtEverySize)
{
    const AvatarPainter painter;
    for (int size : {AvatarPainter::kMinSize, 40, 50, 75, 100, 333, AvatarPainter::kMaxSize}) {
        SCOPED_TRACE(size);
        const auto b = painter.paint(0x1AA3C8, "Noah", size);
        ASSERT_EQ(b.width(), size);
        ASSERT_EQ(b.height(), size);
        EXPECT_TRUE(b.transparent());
        const int last = size - 1;
        // The corners lie well outside the disc: at size 100 a corner pixel's centre is about 70
        // from the middle, against a radius of 50.
        for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}}) {
            EXPECT_EQ(alpha(b, x, y), 0u) << x << "," << y;
        }
        // Opaque inside, touching the middle of each edge, partly covered
        // pixels only along the rim.
        EXPECT_EQ(alpha(b, size / 2, size / 2), 0xFFu);
        // The circle only touches the edge here, so more than half coverage is asked for, not full
        // opacity.
        EXPECT_GT(alpha(b, size / 2, 0), 0x80u);
        EXPECT_GT(alpha(b, 0, size / 2), 0x80u);
        int partial = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const auto a = alpha(b, x, y);
                if (a > 0 && a < 0xFF) {
                    ++partial;
                    // Distances are taken from pixel centres, hence the 0.5. At size 100, pixel
                    // (0, 50) is about 49.5 from the middle, within 1.5 of the radius 50; a
                    // half-transparent pixel deep inside the disc would fail.
                    const double d = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0);
                    EXPECT_NEAR(d, size / 2.0, 1.5) << x << "," << y;
                }
            }
        }
        EXPECT_GT(partial, 0) << "the edge is anti-aliased";
    }
}

TEST(AvatarPainterTest, EachChildHasItsColourAndAWhiteInitial)
{
    const AvatarPainter painter;
    const auto family = DemoFamily::standard();
    std::vector<std::uint32_t> sides;
    for (const auto& child : family.children()) {
        SCOPED_TRACE(child.firstname);
        const auto b = painter.paint(child.avatarColor, child.firstname, 100);
        // The disc's colour shows beside the letter, darker than the rim.
        const auto side = b.getPixel32(18, 50) & 0xFFFFFF;
        EXPECT_NE(side, 0xFFFFFFu);
        const auto channel = [](std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); };
        for (int shift : {16, 8, 0}) {
            // Shading may move each of red, green and blue by up to 60: a channel of 163 may come
            // out anywhere from 103 to 223.
            EXPECT_NEAR(channel(side, shift), channel(child.avatarColor, shift), 60) << shift;
        }
        sides.push_back(side);
        // The rim and the letter: white covers a real share, far from all.
        const double white = whiteShare(b);
        EXPECT_GT(white, 0.08);
        EXPECT_LT(white, 0.45);
    }
    // The indexes need a family of at least three children.
    EXPECT_NE(sides[0], sides[1]);
    EXPECT_NE(sides[1], sides[2]);
}

TEST(AvatarPainterTest, InitialIsCentredAndTakesAnyName)
{
    const AvatarPainter painter;
    // The first letter takes two bytes in UTF-8, so a painter that took one byte as the initial
    // would be working with half a character.
    const auto b = painter.paint(0xE8607F, "Łucja", 120);
    // The letter's white pixels (inside the rim) balance around the middle.
    double sumX = 0, sumY = 0;
    int count = 0;
    for (int y = 12; y < 108; ++y) {
        for (int x = 12; x < 108; ++x) {
            // The disc's radius is 60 here; staying within 48 keeps the white rim out of the
            // average, which would otherwise pull it to the middle and hide a misplaced letter.
            if (std::hypot(x - 60.0, y - 60.0) < 48 && (b.getPixel32(x, y) & 0xFFFFFF) == 0xFFFFFF) {
                sumX += x;
                sumY += y;
                ++count;
            }
        }
    }
    // Stops the test before the divisions below when hardly any white was found.
    ASSERT_GT(count, 100);
    EXPECT_NEAR(sumX / count, 60, 8);
    EXPECT_NEAR(sumY / count, 60, 8);
    // An empty name still draws a sign in the middle.
    const auto blank = painter.paint(0xE8607F, "", 60);
    int middle = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            // The condition adds 1 or 0. The radius of 18 out of 30 again leaves the rim out, so
            // only a drawn sign can be counted.
            middle += std::hypot(x - 30.0, y - 30.0) < 18 && (blank.getPixel32(x, y) & 0xFFFFFF) == 0xFFFFFF;
        }
    }
    EXPECT_GT(middle, 20);
}

TEST(AvatarPainterTest, SizesOutsideTheRangeGiveNothing)
{
    AvatarPainter painter;
    // One step beyond each limit; the limits themselves are painted in the first test.
    for (int size : {-1, 0, AvatarPainter::kMinSize - 1, AvatarPainter::kMaxSize + 1}) {
        EXPECT_TRUE(painter.paint(0xE8607F, "Emma", size).isEmpty()) << size;
        EXPECT_EQ(painter.png(1, 0xE8607F, "Emma", size), nullptr) << size;
    }
}

TEST(AvatarPainterTest, PngIsDrawnOncePerChildAndSize)
{
    AvatarPainter painter;
    const auto first = painter.png(1, 0xE8607F, "Emma", 50);
    ASSERT_NE(first, nullptr);
    const std::vector<std::uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GT(first->size(), signature.size());
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), first->begin()));
    // These compare pointers, not bytes: the same child and size must give back the very same PNG,
    // while another size or child must give a different one.
    EXPECT_EQ(painter.png(1, 0xE8607F, "Emma", 50), first);
    EXPECT_NE(painter.png(1, 0xE8607F, "Emma", 75), first);
    EXPECT_NE(painter.png(2, 0x1AA3C8, "Noah", 50), first);
}

} // namespace
} // namespace kwibo::demo
