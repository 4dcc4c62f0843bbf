// Every control of the kit in its states: buttons normal, pressed, selected
// and disabled, a bare label button, an icon button with a wrapping label,
// checks, labels in every alignment, on a screen backdrop.
#include "ControlsGallery.h"

#include "harness/HeadlessHarness.h"
#include "platform/controls/Check.h"
#include "platform/controls/KitButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/Screen.h"
#include "platform/display/Image.h"
#include "platform/display/NineSliceImage.h"
#include "platform/display/Quad.h"

#include <iostream>
#include <memory>

namespace kwibo::gallery {

using namespace platform;

namespace {

std::unique_ptr<NineSliceImage> skin(std::uint32_t argb)
{
    return std::make_unique<NineSliceImage>(Texture::fromColor(16, 16, argb, false, 2.0f), Rectangle{7, 7, 2, 2});
}

TextFormat buttonFormat(std::uint32_t color = 0xFFFFFF)
{
    TextFormat f;
    f.size = 18;
    f.color = color;
    f.bold = true;
    f.leftMargin = 5;
    f.rightMargin = 5;
    return f;
}

KitButton* addButton(Stage& stage, const char* text, float x, float y)
{
    auto* b = stage.emplaceChild<KitButton>();
    b->setDefaultSkin(skin(0xFF1D5E8C));
    b->setDownSkin(skin(0xFF0E3A5A));
    b->setDefaultSelectedSkin(skin(0xFF0E3A5A));
    b->setLabel(text);
    b->setLabelFormat(buttonFormat());
    b->setLabelEmbedFonts(true);
    b->setPaddingLeft(10);
    b->setPaddingRight(10);
    b->setMinWidth(80);
    b->setMinHeight(40);
    b->setPosition(x, y);
    b->setWidth(95);
    return b;
}

Label* addLabel(Stage& stage, const char* text, float x, float y, HAlign align, float width = -1)
{
    auto* l = stage.emplaceChild<Label>();
    TextFormat f;
    f.size = 14;
    f.color = 0x333333;
    f.align = align;
    f.leading = 4;
    l->setTextFormat(f);
    l->setEmbedFonts(true);
    l->setWordWrap(true);
    l->setText(text);
    if (width > 0) {
        l->setWidth(width);
    }
    l->setPosition(x, y);
    return l;
}

} // namespace

bool ControlsGallery::write(const std::filesystem::path& dir)
{
    HeadlessHarness::Options o;
    o.pixelWidth = 640;
    o.pixelHeight = 720;
    o.contentScale = 2.0f;
    o.stageColor = 0xF3F3F3;
    HeadlessHarness h(o);
    Stage& stage = h.stage();

    // A screen as the backdrop of the lower half.
    auto* screen = stage.emplaceChild<Screen>();
    screen->emplaceChild<Quad>(300, 150, 0xE2E0D3);
    screen->setPosition(10, 200);
    screen->setWidth(300);

    // Buttons: normal, pressed (a finger stays down), selected, disabled.
    addButton(stage, "Up", 10, 10);
    auto* pressed = addButton(stage, "Down", 112, 10);
    auto* selected = addButton(stage, "Sel.", 214, 10);
    selected->setSelected(true);
    auto* disabled = addButton(stage, "Off", 10, 60);
    disabled->setEnabled(false);
    disabled->setAlpha(0.5f);

    // No skin: only the label.
    auto* bare = stage.emplaceChild<KitButton>();
    bare->setLabel("No skin");
    bare->setLabelFormat(buttonFormat(0x1D5E8C));
    bare->setLabelEmbedFonts(true);
    bare->setPosition(110, 60);
    bare->setSize(90, 40);

    // Icon, gap and offset, left aligned; a fixed, wrapping label.
    auto* picker = stage.emplaceChild<KitButton>();
    picker->setDefaultSkin(skin(0xFFFFFFFF));
    picker->setIcon(std::make_unique<Quad>(12, 12, 0x808080));
    picker->setIconGap(14);
    picker->setIconOffsetX(8);
    picker->setHorizontalAlign(HAlign::Left);
    picker->setPaddingTop(8);
    picker->setPaddingBottom(7);
    TextFormat pf = buttonFormat(0x808080);
    pf.size = 14;
    picker->setLabelFormat(pf);
    picker->setLabelEmbedFonts(true);
    picker->setLabelWordWrap(true);
    picker->setLabelWidth(200);
    picker->setLabel("Een kleine verrassing voor jou, lieve schat!");
    picker->setPosition(10, 110);

    // Checks off and on.
    auto* off = stage.emplaceChild<Check>();
    off->setDefaultSkin(std::make_unique<Quad>(40, 24, 0xBBBBBB));
    off->setDefaultSelectedSkin(std::make_unique<Quad>(40, 24, 0x53B848));
    off->setPosition(250, 115);
    auto* on = stage.emplaceChild<Check>();
    on->setDefaultSkin(std::make_unique<Quad>(40, 24, 0xBBBBBB));
    on->setDefaultSelectedSkin(std::make_unique<Quad>(40, 24, 0x53B848));
    on->setSelected(true);
    on->setPosition(250, 150);

    // Labels: left, centred, right in a set width; wrapped with leading;
    // markup shown as typed.
    addLabel(stage, "Links", 20, 210, HAlign::Left, 280);
    addLabel(stage, "Gecentreerd", 20, 230, HAlign::Center, 280);
    addLabel(stage, "Rechts", 20, 250, HAlign::Right, 280);
    addLabel(stage, "Zażółć gęślą jaźń: een lange tekst die over meerdere regels loopt.", 20, 275, HAlign::Left, 180);
    addLabel(stage, "<b>no markup</b>", 205, 280, HAlign::Left, 100);

    h.step();
    // A finger stays down on the second button.
    h.touchBegan(1, 130, 25);
    h.step();
    const bool ok = pressed->currentState() == ButtonState::Down && h.savePng((dir / "controls-2x.png").string());
    h.touchEnded(1, 500, 500);
    if (!ok) {
        std::cerr << "gallery: cannot draw or write controls-2x.png\n";
    }
    return ok;
}

} // namespace kwibo::gallery
