/*
 * Pins down the geometry of display objects: how position, scale, rotation and pivot combine into
 * a matrix, and how bounds and points carry over between parents, siblings and the root. It starts
 * with the bare Matrix, moves on to a table of single quads, then to nested containers. The last
 * tests deal with sizes: which kinds answer a new width by scaling and which by resizing, how
 * textures set an image's size, and what happens to numbers that are not usable. Expected values
 * are worked out by hand, with y pointing down and positive angles turning clockwise.
 */
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Matrix.h"
#include "platform/display/NineSliceImage.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TiledImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

namespace kwibo::platform {
namespace {

void expectRect(const Rectangle& r, float x, float y, float w, float h)
{
    // Turning by multiples of 90 degrees goes through sine and cosine, which are not exact in
    // floats, so a small tolerance is needed.
    EXPECT_NEAR(r.x, x, 1e-3);
    EXPECT_NEAR(r.y, y, 1e-3);
    EXPECT_NEAR(r.width, w, 1e-3);
    EXPECT_NEAR(r.height, h, 1e-3);
}

TEST(TransformTest, MatrixMapsPivotToPositionAndTurnsClockwise)
{
    // A point right of the pivot ends up below it after a clockwise quarter turn.
    const Matrix m = Matrix::forObject(100, 50, 2, 3, 90, 10, 5);
    // The pivot (10,5) lands on the position (100,50). Scale comes before rotation: one unit right
    // of the pivot becomes 2 and then points down, giving (100,52); one unit below becomes 3 and
    // then points left, giving (97,50).
    EXPECT_EQ(m.transform(Point{10, 5}), (Point{100, 50}));
    EXPECT_EQ(m.transform(Point{11, 5}), (Point{100, 52}));
    EXPECT_EQ(m.transform(Point{10, 6}), (Point{97, 50}));
    auto inv = m.inverse();
    ASSERT_TRUE(inv);
    const Point back = inv->transform(m.transform(Point{7, -3}));
    EXPECT_NEAR(back.x, 7, 1e-4);
    EXPECT_NEAR(back.y, -3, 1e-4);
    // Zero scale flattens one axis, so there is no way back and inverse() returns an empty result
    // for callers to check.
    EXPECT_FALSE(Matrix::forObject(0, 0, 0, 1, 0, 0, 0).inverse());
}

// One row of the table. The initialisers below are positional, so the order of the fields here is
// part of the data: name, position, scale, rotation, pivot, expected bounds.
struct BoundsCase {
    const char* what;
    float x, y, sx, sy, rot, px, py;
    Rectangle expected;
};

class QuadBoundsTest : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(QuadBoundsTest, BoundsInParentSpace)
{
    const auto& c = GetParam();
    DisplayObjectContainer parent;
    auto* q = parent.emplaceChild<Quad>(40, 20);
    q->setPosition(c.x, c.y);
    q->setScaleX(c.sx);
    q->setScaleY(c.sy);
    q->setRotation(c.rot);
    q->setPivotX(c.px);
    q->setPivotY(c.py);
    expectRect(q->bounds(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    // width() and height() measure in the parent's space, so the 40x20 quad reports 20x40 after a
    // quarter turn.
    EXPECT_NEAR(q->width(), c.expected.width, 1e-3);
    EXPECT_NEAR(q->height(), c.expected.height, 1e-3);
}

// Two rows traced: "pivot scaled" starts at 100 - 20 * 2 = 60 and 100 - 10 * 2 = 80, with size
// 80x40. "turn of 270" takes (x, y) to (y, -x), so x runs 10..30 and y runs from 10 - 40 = -30 up
// to 10.
INSTANTIATE_TEST_SUITE_P(Cases, QuadBoundsTest,
                         ::testing::Values(BoundsCase{"plain", 5, 6, 1, 1, 0, 0, 0, {5, 6, 40, 20}},
                                           BoundsCase{"scaled", 5, 6, 2, 0.5f, 0, 0, 0, {5, 6, 80, 10}},
                                           BoundsCase{"pivot", 100, 100, 1, 1, 0, 20, 10, {80, 90, 40, 20}},
                                           BoundsCase{"pivot scaled", 100, 100, 2, 2, 0, 20, 10, {60, 80, 80, 40}},
                                           BoundsCase{"quarter turn", 0, 0, 1, 1, 90, 0, 0, {-20, 0, 20, 40}},
                                           BoundsCase{
                                               "half turn about centre", 50, 50, 1, 1, 180, 20, 10, {30, 40, 40, 20}},
                                           BoundsCase{"negative scale", 0, 0, -1, 1, 0, 0, 0, {-40, 0, 40, 20}},
                                           BoundsCase{"turn of 270", 10, 10, 1, 1, 270, 0, 0, {10, -30, 20, 40}}),
                         [](const auto& param) {
                             std::string n = param.param.what;
                             // GoogleTest allows just letters, digits and underscores in a
                             // parameter name, so spaces are replaced; the names must also differ
                             // from each other.
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

TEST(TransformTest, ContainerBoundsIncludeChildrenAndOwnTransform)
{
    DisplayObjectContainer root;
    auto* box = root.emplaceChild<DisplayObjectContainer>();
    box->emplaceChild<Quad>(10, 10)->setPosition(-5, 0);
    box->emplaceChild<Quad>(10, 30)->setPosition(20, 5);
    // The children span x -5..30 and y 0..35, so the union starts left of the container's own
    // origin.
    expectRect(box->bounds(), -5, 0, 35, 35);
    box->setPosition(100, 0);
    box->setScale(2);
    // The own transform applies to that union: 100 + 2 * -5 = 90, and 35 doubles to 70.
    expectRect(box->bounds(), 90, 0, 70, 70);
    // Bounds in a sibling space go through the common root.
    auto* other = root.emplaceChild<DisplayObjectContainer>();
    other->setPosition(50, 0);
    // The sibling's origin is at 50, so 90 in the root becomes 40 seen from there.
    expectRect(box->getBounds(other), 40, 0, 70, 70);
    // An empty container is a point at its position.
    auto* empty = root.emplaceChild<DisplayObjectContainer>();
    empty->setPosition(7, 8);
    expectRect(empty->bounds(), 7, 8, 0, 0);
}

TEST(TransformTest, LocalAndGlobalPointsThroughNestedTransforms)
{
    DisplayObjectContainer root;
    auto* a = root.emplaceChild<DisplayObjectContainer>();
    a->setPosition(100, 100);
    a->setRotation(90);
    auto* b = a->emplaceChild<Quad>(10, 10);
    b->setPosition(10, 0);
    b->setScale(2);
    // From the inside out: (1,0) doubles to (2,0), moves to (12,0) in a, turns to (0,12) and ends
    // at (100,112).
    const Point g = b->localToGlobal(Point{1, 0});
    EXPECT_NEAR(g.x, 100, 1e-4);
    EXPECT_NEAR(g.y, 112, 1e-4);
    const Point l = b->globalToLocal(g);
    EXPECT_NEAR(l.x, 1, 1e-4);
    EXPECT_NEAR(l.y, 0, 1e-4);
}

TEST(TransformTest, WidthRescalesContainersButSizesSizedKinds)
{
    auto tex = Texture::fromColor(10, 10, 0xFFFFFFFF);
    DisplayObjectContainer root;
    auto* box = root.emplaceChild<DisplayObjectContainer>();
    box->emplaceChild<Quad>(50, 20);
    // A container has no size of its own, so a new width becomes a scale: 100 over the 50 its
    // content measures gives 2.
    box->setWidth(100);
    EXPECT_FLOAT_EQ(box->scaleX(), 2.0f);
    EXPECT_FLOAT_EQ(box->width(), 100.0f);
    box->setHeight(10);
    EXPECT_FLOAT_EQ(box->scaleY(), 0.5f);
    // Setting again measures unscaled, so the result does not compound.
    box->setWidth(100);
    EXPECT_FLOAT_EQ(box->scaleX(), 2.0f);

    auto* image = root.emplaceChild<Image>(tex);
    // An image scales too: its texture is 10 wide, so 30 gives a scale of 3.
    image->setWidth(30);
    EXPECT_FLOAT_EQ(image->scaleX(), 3.0f);

    // These kinds take the new size themselves and keep scale 1, so borders, tiles and glyphs are
    // not stretched.
    DisplayObject* sized[] = {root.emplaceChild<Quad>(5, 5),
                              root.emplaceChild<NineSliceImage>(tex, Rectangle{2, 2, 6, 6}),
                              root.emplaceChild<TiledImage>(tex, 5, 5), root.emplaceChild<TextField>(5, 5, "x")};
    for (DisplayObject* o : sized) {
        o->setWidth(80);
        o->setHeight(40);
        EXPECT_FLOAT_EQ(o->scaleX(), 1.0f);
        EXPECT_FLOAT_EQ(o->scaleY(), 1.0f);
        EXPECT_FLOAT_EQ(o->width(), 80.0f);
        EXPECT_FLOAT_EQ(o->height(), 40.0f);
    }
}

TEST(TransformTest, ImageTakesTheSizeOfASwappedTexture)
{
    auto atlas = Texture::fromColor(100, 50, 0xFFFFFFFF, true, 2.0f);
    // Sizes are in points: at texture scale 2, 100 points wide means 200 native pixels.
    EXPECT_EQ(atlas->nativeWidth(), 200);
    EXPECT_FLOAT_EQ(atlas->width(), 100.0f);
    Image image(atlas);
    image.setTexture(Texture::fromTexture(atlas, Rectangle{10, 10, 30, 20}));
    EXPECT_FLOAT_EQ(image.width(), 30.0f);
    EXPECT_FLOAT_EQ(image.height(), 20.0f);
    // A region reaching outside is cut to its parent.
    auto cut = Texture::fromTexture(atlas, Rectangle{90, 40, 30, 30});
    // The region starts at (90,40) in a 100x50 parent, so 10 points are left in both directions
    // out of the 30 asked for.
    EXPECT_FLOAT_EQ(cut->width(), 10.0f);
    EXPECT_FLOAT_EQ(cut->height(), 10.0f);
}

TEST(TransformTest, BadNumbersAreRefused)
{
    Quad q(10, 10);
    q.setX(5);
    // A number that is not finite is ignored and the old value stays, whereas an alpha out of
    // range is clamped to 0..1.
    q.setX(std::numeric_limits<float>::quiet_NaN());
    q.setRotation(std::numeric_limits<float>::infinity());
    q.setAlpha(3.0f);
    EXPECT_FLOAT_EQ(q.x(), 5.0f);
    EXPECT_FLOAT_EQ(q.rotation(), 0.0f);
    EXPECT_FLOAT_EQ(q.alpha(), 1.0f);
    q.setAlpha(-1.0f);
    EXPECT_FLOAT_EQ(q.alpha(), 0.0f);
    // Here there is no old value to keep, so an unusable size becomes 0.
    Quad negative(-5, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(negative.width(), 0.0f);
    EXPECT_FLOAT_EQ(negative.height(), 0.0f);
}

} // namespace
} // namespace kwibo::platform
