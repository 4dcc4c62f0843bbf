// Every kind of display object at the three content scales.
#include "DisplayGallery.h"

#include "harness/HeadlessHarness.h"
#include "harness/PatternTexture.h"
#include "platform/display/Button.h"
#include "platform/display/DropShadowFilter.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/Image.h"
#include "platform/display/NativeShape.h"
#include "platform/display/NineSliceImage.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/display/TiledImage.h"

#include <cstdio>
#include <iostream>
#include <memory>

namespace kwibo::gallery {

using namespace platform;

namespace {

// Lays out one scene in points. The scale goes only to the pattern textures; positions and sizes
// are the same numbers at each scale, so the resulting pictures can be compared side by side.
void buildGallery(Stage& stage, float scale)
{
    // Squares of 4 by 4: at (0,0) the sum is 0, which gives blue, and at (4,0) it is 1, which
    // gives orange. One 8 by 8 tile therefore holds two squares of each colour.
    auto checker = PatternTexture::make(
        8, 8, scale, [](int x, int y) -> std::uint32_t { return ((x / 4 + y / 4) % 2) ? 0xFFFFAA00 : 0xFF0066CC; });
    // Four dark columns, then four fully transparent ones, so that repeating the tile sideways
    // draws a dashed line.
    auto dot =
        PatternTexture::make(8, 4, scale, [](int x, int) -> std::uint32_t { return x < 4 ? 0xFF333333 : 0x00000000; });

    // Row 1: quad, alpha quad, image, sub-texture image.
    auto* q = stage.emplaceChild<Quad>(40, 30, 0xE2E0D3);
    q->setPosition(10, 10);
    auto* qa = stage.emplaceChild<Quad>(40, 30, 0xFF0000);
    qa->setPosition(30, 25);
    qa->setAlpha(0.5f);
    auto* img = stage.emplaceChild<Image>(PatternTexture::nineSlice(scale));
    img->setPosition(80, 10);
    auto* sub =
        stage.emplaceChild<Image>(Texture::fromTexture(PatternTexture::nineSlice(scale), Rectangle{0, 0, 6, 6}));
    sub->setPosition(100, 10);

    // Nine-slice stretched, and narrower than its corners.
    auto* nine = stage.emplaceChild<NineSliceImage>(PatternTexture::nineSlice(scale), Rectangle{3, 3, 6, 6});
    nine->setPosition(120, 10);
    nine->setSize(70, 30);
    // The inner rectangle starts at 3, so the left corner column alone takes 3 of the 4 points of
    // width given here.
    auto* nineSmall = stage.emplaceChild<NineSliceImage>(PatternTexture::nineSlice(scale), Rectangle{3, 3, 6, 6});
    nineSmall->setPosition(200, 10);
    nineSmall->setSize(4, 20);

    // Tiled image cut at the right and bottom.
    auto* tiled = stage.emplaceChild<TiledImage>(checker, 45, 30);
    tiled->setPosition(215, 10);
    // The tile is translucent, so repeats that overlapped would show as darker lines and gaps as
    // lighter ones.
    auto* solid = stage.emplaceChild<TiledImage>(Texture::fromColor(8, 8, 0xAA000000, true), 30, 30);
    solid->setPosition(270, 10);

    // A rotated, scaled subtree: a frame of dotted edges turned about corners.
    auto* box = stage.emplaceChild<DisplayObjectContainer>();
    box->setPosition(10, 60);
    box->emplaceChild<TiledImage>(Texture::fromColor(8, 8, 0xFFFFFFFF, false), 100, 60);
    const float rot[4] = {0, 90, 180, 270};
    for (int i = 0; i < 4; ++i) {
        // The long edges are 84, which is 100 less 8 at each end, and the short ones 44, which is
        // 60 less the same. That leaves the corners free.
        auto* edge = box->emplaceChild<TiledImage>(dot, i % 2 == 0 ? 84 : 44, 4);
        edge->setRotation(rot[i]);
    }
    // Child 0 is the white background, so the edges are children 1 to 4; a child added before them
    // shifts these indices. Each position is where the strip's own top-left corner lands after its
    // turn. The second edge, turned by 90 degrees at (96, 8), runs down to y 52 and covers x 92 to
    // 96, so it lies 4 points inside the right side.
    box->childAt(1)->setPosition(8, 4);
    box->childAt(2)->setPosition(96, 8);
    box->childAt(3)->setPosition(92, 56);
    box->childAt(4)->setPosition(4, 52);
    auto* turned = stage.emplaceChild<DisplayObjectContainer>();
    turned->setPosition(180, 90);
    auto* arm = turned->emplaceChild<Quad>(60, 12, 0x3C686B);
    // Half the arm's height of 12, so it turns about the middle of its left end and not about a
    // corner.
    arm->setPivotY(6);
    // A 6 by 6 square centred on the container's origin marks the point the arm turns about.
    turned->emplaceChild<Quad>(6, 6, 0xFF0000)->setPosition(-3, -3);
    turned->setRotation(-30);
    turned->setScale(1.2f);

    // Button with a label and a drop shadow; a glowing image.
    auto* button = stage.emplaceChild<Button>(Texture::fromColor(70, 26, 0xFF78BDC2, false), "Wyślij");
    button->setPosition(230, 70);
    button->label()->setFontFamily(FontRegistry::kAppFamily);
    button->label()->setColor(0xFFFFFF);
    button->label()->setFontSize(13);
    button->setFilter(std::make_unique<DropShadowFilter>());
    auto* glowing = stage.emplaceChild<Image>(Texture::fromColor(24, 24, 0xFFFFAA00, false));
    glowing->setPosition(250, 115);
    glowing->setFilter(std::make_unique<GlowFilter>(0x000000));

    // Text: wrapped, centred, right aligned, Polish letters, bold.
    auto* text = stage.emplaceChild<TextField>(150, 60, "Zażółć gęślą jaźń: the parent sends a coupon to the child.",
                                               FontRegistry::kAppFamily, 12, 0x6E6E6E);
    text->setHAlign(HAlign::Left);
    text->setVAlign(VAlign::Top);
    text->setPosition(10, 130);
    // Covers exactly the box of the text field, so that wrapping and alignment can be judged
    // against its bounds.
    auto* frame = stage.emplaceChild<Quad>(150, 60, 0x000000);
    frame->setPosition(10, 130);
    frame->setAlpha(0.08f);
    auto* centred = stage.emplaceChild<TextField>(100, 40, "ŁÓDŹ 2x", FontRegistry::kAppFamily, 16, 0x18C2CF, true);
    centred->setPosition(170, 140);
    // Asks for a made-up font family; the string names DejaVu as the face to look for in the
    // picture.
    auto* right = stage.emplaceChild<TextField>(120, 30, "right, DejaVu", "NoSuchFamily", 11, 0x173032);
    right->setHAlign(HAlign::Right);
    right->setPosition(190, 190);
}

} // namespace

bool DisplayGallery::write(const std::filesystem::path& dir)
{
    bool ok = true;
    // Each scale gets a harness of its own. The pixel size grows with the scale, for example 480
    // by 360 at 1.5, so the stage keeps 320 by 240 points.
    for (const float scale : {1.0f, 1.5f, 2.0f}) {
        HeadlessHarness::Options o;
        o.pixelWidth = static_cast<int>(320 * scale);
        o.pixelHeight = static_cast<int>(240 * scale);
        o.contentScale = scale;
        o.stageColor = 0xF3F3F3;
        HeadlessHarness h(o);
        buildGallery(h.stage(), scale);
        // The native layer lies above everything.
        auto* native =
            h.framework().nativeLayer().addChild(std::make_unique<NativeShape>(40 * scale, 20 * scale, 0xE2E0D3));
        // Size and position are multiplied by the scale here, unlike those on the stage, so the
        // shape covers the same part of each picture: at 2 it is 80 by 40 at (540, 410).
        native->setPosition(270 * scale, 205 * scale);
        native->setAlpha(0.8f);
        h.step();
        char name[64];
        // %g drops trailing zeros, which gives 1x, 1.5x and 2x in the file names.
        std::snprintf(name, sizeof name, "display-%gx.png", static_cast<double>(scale));
        // The single step must have drawn exactly one frame; otherwise nothing is saved. A failure
        // is remembered, and the remaining scales are still drawn.
        if (h.framesDrawn() != 1 || !h.savePng((dir / name).string())) {
            std::cerr << "gallery: cannot draw or write " << name << "\n";
            ok = false;
        }
    }
    return ok;
}

} // namespace kwibo::gallery
