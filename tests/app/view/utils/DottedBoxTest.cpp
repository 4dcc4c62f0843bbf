/*
 * Checks DottedBox, a filled rectangle with a frame of four corner images and four repeated edges,
 * turned to fit their sides. The first test compares the children one by one with a table of
 * positions and bounds, the second reads rendered pixels, and the third covers missing textures
 * and a box too small for its frame. All of them take the textures from a themed screen that has
 * the voucher folder loaded, and the order of the children matters because it is also the drawing
 * order.
 */
#include "app/view/utils/DottedBox.h"

#include "app/theme/ThemedScreen.h"
#include "app/view/utils/RepeatedImage.h"
#include "app/view/utils/SolidColorImage.h"
#include "platform/debug/DebugCapture.h"
#include "platform/display/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kwibo {
namespace {

using testing::ThemedScreen;

// The voucher folder brings in the dotted_corner and dotted_line textures. The pixel checks below
// also count on this size, where one point is one pixel.
ThemedScreen::Options designScreenWithVoucher()
{
    ThemedScreen::Options o;
    o.width = 320;
    o.height = 480;
    o.extraFolders = {"voucher"};
    return o;
}

TEST(DottedBoxTest, CornersAndEdgesFrameTheBoxEightPointsIn)
{
    ThemedScreen screen(designScreenWithVoucher());
    auto& assets = screen.assets();
    // The numbers in the table assume corners of 8 points. The thickness of the line is read from
    // its texture instead, so the table holds for any line height.
    ASSERT_EQ(assets.getTexture("dotted_corner")->width(), 8.0f);
    const float lh = assets.getTexture("dotted_line")->height();

    DottedBox box(assets, 0xE2E0D3, 304, 150);
    struct Part {
        const char* kind;
        float rotation;
        float x, y;
        // Bounds in the box, after turning.
        float left, top, right, bottom;
    };
    // A part turns about its own top left corner, so x and y name the point where that corner ends
    // up, not the left and top of the bounds. The corner turned by 90 degrees is placed at (296,
    // 8) and reaches 8 points left and down, covering 288 to 296 by 8 to 16. The edge turned by
    // 270 starts at (8, 134) and runs up 118 points to y 16.
    const std::vector<Part> parts = {
        {"background", 0, 0, 0, 0, 0, 304, 150},         {"corner", 0, 8, 8, 8, 8, 16, 16},
        {"edge", 0, 16, 8, 16, 8, 288, 8 + lh},          {"corner", 90, 296, 8, 288, 8, 296, 16},
        {"edge", 270, 8, 134, 8, 16, 8 + lh, 134},       {"corner", 270, 8, 142, 8, 134, 16, 142},
        {"edge", 180, 288, 142, 16, 142 - lh, 288, 142}, {"corner", 180, 296, 142, 288, 134, 296, 142},
        {"edge", 90, 296, 16, 296 - lh, 16, 296, 134},
    };
    // Has to stop the test on a mismatch, because the loop indexes the table with the child's
    // number.
    ASSERT_EQ(box.numChildren(), static_cast<int>(parts.size()));
    for (int i = 0; i < box.numChildren(); ++i) {
        SCOPED_TRACE("child " + std::to_string(i + 1));
        const Part& part = parts[static_cast<std::size_t>(i)];
        platform::DisplayObject* child = box.childAt(i);
        const std::string kind = part.kind;
        if (kind == "background") {
            EXPECT_NE(dynamic_cast<SolidColorImage*>(child), nullptr);
        } else if (kind == "corner") {
            auto* image = dynamic_cast<platform::Image*>(child);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->texture(), assets.getTexture("dotted_corner"));
        } else {
            auto* edge = dynamic_cast<RepeatedImage*>(child);
            ASSERT_NE(edge, nullptr);
            EXPECT_EQ(edge->texture(), assets.getTexture("dotted_line"));
        }
        EXPECT_EQ(child->rotation(), part.rotation);
        EXPECT_FLOAT_EQ(child->x(), part.x);
        EXPECT_FLOAT_EQ(child->y(), part.y);
        // The bounds check position, size and turn together; they come out of a rotation in
        // floating point, hence the small tolerance.
        const platform::Rectangle b = child->bounds();
        EXPECT_NEAR(b.left(), part.left, 1e-3);
        EXPECT_NEAR(b.top(), part.top, 1e-3);
        EXPECT_NEAR(b.right(), part.right, 1e-3);
        EXPECT_NEAR(b.bottom(), part.bottom, 1e-3);
    }
    // The top edge is 272 points long, the whole box as large as asked.
    EXPECT_FLOAT_EQ(box.childAt(2)->width(), 272.0f);
    // The fill is what gives the box its full size, as the frame ends 8 points inside it on each
    // side.
    EXPECT_FLOAT_EQ(box.width(), 304.0f);
    EXPECT_FLOAT_EQ(box.height(), 150.0f);
}

TEST(DottedBoxTest, DrawsTheFrameOverTheFill)
{
    ThemedScreen screen(designScreenWithVoucher());
    auto* box = screen.stage().emplaceChild<DottedBox>(screen.assets(), 0xE2E0D3, 304, 150);
    box->setPosition(8, 120);
    screen.harness().renderNow();
    // The fill shows inside and outside the frame; the frame line itself is darker.
    EXPECT_EQ(screen.harness().pixel(8 + 3, 120 + 3) & 0xFFFFFF, 0xE2E0D3u);
    // The first pixel lies 3 points in, before the frame starts at 8, and this one in the middle
    // of the box.
    EXPECT_EQ(screen.harness().pixel(8 + 150, 120 + 75) & 0xFFFFFF, 0xE2E0D3u);
    bool frameSeen = false;
    // A dotted line has gaps that show the fill, so no single pixel is sure to hit a dot. The
    // search covers the top edge between the corners, 16 to 288 across, in the first four rows
    // from 8 down.
    for (int x = 8 + 16; x < 8 + 288 && !frameSeen; ++x) {
        for (int y = 120 + 8; y < 120 + 12; ++y) {
            frameSeen = frameSeen || (screen.harness().pixel(x, y) & 0xFFFFFF) != 0xE2E0D3u;
        }
    }
    EXPECT_TRUE(frameSeen);
}

TEST(DottedBoxTest, MissingTexturesAndSmallBoxesDoNotBreakIt)
{
    ThemedScreen screen(designScreenWithVoucher());
    {
        // An asset manager without the voucher's folder.
        platform::AssetManager empty(1.0f, screen.harness().frameClock());
        platform::DebugCapture debug;
        DottedBox box(empty, 0xE2E0D3, 304, 150);
        EXPECT_EQ(box.numChildren(), 1) << "the fill alone";
        // One message for each missing texture, not one for each of the eight parts that would
        // have used it.
        EXPECT_EQ(debug.lines().size(), 2u);
        EXPECT_TRUE(debug.contains("\"dotted_corner\""));
        EXPECT_TRUE(debug.contains("\"dotted_line\""));
    }
    platform::DebugCapture debug;
    auto* small = screen.stage().emplaceChild<DottedBox>(screen.assets(), 0xFFFFFF, 20, 10);
    screen.harness().renderNow();
    // The frame needs 16 points at either end of a side, so a width of 20 leaves 20 - 32 = -12 for
    // the top edge. That length becomes 0 and the part stays in place, which keeps the child count
    // at 9.
    EXPECT_EQ(small->numChildren(), 9);
    EXPECT_EQ(small->childAt(2)->width(), 0.0f);
    EXPECT_TRUE(debug.lines().empty());
}

} // namespace
} // namespace kwibo
