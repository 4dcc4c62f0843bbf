// The text inputs (empty with a prompt, typed, masked, several lines, an IME
// composition with the caret) and the picker list, closed and open side by
// side.
#include "InputGallery.h"

#include "harness/HeadlessHarness.h"
#include "harness/PatternTexture.h"
#include "platform/display/Bitmap.h"
#include "platform/display/NineSliceImage.h"
#include "platform/display/Quad.h"
#include "platform/input/PickerList.h"
#include "platform/input/PickerListItemRenderer.h"
#include "platform/input/TextInput.h"

#include <SDL_image.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace kwibo::gallery {

using namespace platform;

namespace {

// Makes an opaque fill, given as RGB, inside a grey border one unit wide. The border lies within
// the 3-unit corners of the nine-slice, so it keeps its thickness when the skin is stretched. Each
// call returns a new object, since a skin has a single owner.
std::unique_ptr<DisplayObject> frame(std::uint32_t fill)
{
    return std::make_unique<NineSliceImage>(PatternTexture::make(12, 12, 2.0f,
                                                                 [fill](int x, int y) -> std::uint32_t {
                                                                     const bool edge =
                                                                         x < 1 || x >= 11 || y < 1 || y >= 11;
                                                                     return edge ? 0xFFB0B0B0 : (0xFF000000 | fill);
                                                                 }),
                                            Rectangle{3, 3, 6, 6});
}

// The stage takes ownership; the returned pointer is only for further setup. A field is centred
// across 320 points: 23 + 274 + 23.
TextInput* addInput(Stage& stage, float y, bool multiline)
{
    auto field = std::make_unique<TextInput>();
    field->setPosition(23, y);
    field->setSize(274, multiline ? 70 : 40);
    field->setPadding(10);
    field->setMultiline(multiline);
    field->setTextFormat(TextFormat{.size = 16, .color = 0x333333});
    field->setPromptFormat(TextFormat{.size = 16, .color = 0x6E6E6E});
    field->setBackgroundSkin(frame(0xFFFFFF));
    return stage.addChild(std::move(field));
}

} // namespace

bool InputGallery::write(const std::filesystem::path& dir)
{
    // Only the colour is changed. The frame check further down relies on the default options
    // giving a width of 640 pixels.
    HeadlessHarness::Options o;
    o.stageColor = 0xF3F3F3;
    HeadlessHarness h(o);

    auto* empty = addInput(h.stage(), 20, false);
    empty->setPrompt("User name");
    auto* typed = addInput(h.stage(), 70, false);
    typed->setText("parent@example.com");
    auto* masked = addInput(h.stage(), 120, false);
    masked->setDisplayAsPassword(true);
    masked->setText("secret12");
    auto* message = addInput(h.stage(), 170, true);
    message->setMaxChars(150);
    message->setText("Well done this week! A trip to the zoo on Sunday.");
    auto* composing = addInput(h.stage(), 250, false);
    // The harness runs on virtual time, so a caret driven by its frame clock does not depend on
    // how fast the machine draws.
    composing->setCaretClock(&h.frameClock());
    composing->setText("A long line scrolls, caret and IME: ");
    // The point lies inside this last field, which spans y 250 to 290. The tap has to come before
    // the composition, because composed text goes to the focus owner.
    h.tap(40, 270);
    h.compose("kana");

    auto made = std::make_unique<PickerList>();
    made->setPosition(23, 310);
    made->setWidth(274);
    std::vector<ListItem> items;
    for (const char* t : {"Choose a reward ", "Well done! ", "Super! ", "An ice cream ", "No reward "}) {
        items.push_back({{"text", t}});
    }
    made->setItems(items);
    made->button().setLabelFormat(TextFormat{.size = 16, .color = 0x808080, .bold = true});
    made->button().setHorizontalAlign(HAlign::Left);
    made->button().setLabelEmbedFonts(true);
    made->button().setPadding(10);
    made->button().setDefaultSkin(frame(0xFFFFFF));
    // The factory builds new skins for every renderer it makes, because a skin held by a
    // unique_ptr cannot be shared between rows.
    made->list().setItemRendererFactory([] {
        auto r = std::make_unique<PickerListItemRenderer>();
        KitButton& b = r->button();
        b.setLabelFormat(TextFormat{.size = 16, .color = 0x6E6E6E, .bold = true});
        b.setPadding(6);
        b.setIconGap(2);
        b.setLabelEmbedFonts(true);
        b.setDefaultSkin(frame(0xFFFFFF));
        b.setDownSkin(frame(0xCCE6F5));
        return r;
    });
    auto* picker = h.stage().addChild(std::move(made));
    // Indices count from 0, so this picks the second entry, "Well done! ".
    picker->setSelectedIndex(1);

    h.step();
    // Kept as a Bitmap of its own before the list opens, so the next step cannot replace it.
    const Bitmap closed = h.lastFrame();
    picker->openList();
    h.step();
    const Bitmap open = h.lastFrame();
    // Stops here if either frame lacks the expected width, before the loop reads pixels from both.
    if (closed.width() != 640 || open.width() != 640) {
        std::cerr << "gallery: the input frames were not drawn\n";
        return false;
    }

    // Twice as wide, with the closed state on the left and the open one on the right: the pixel at
    // x 10 of the open frame lands at x 650. Both frames come from the same harness, so the closed
    // frame's size serves for both.
    Bitmap both(closed.width() * 2, closed.height(), false, 0xFF000000);
    for (int y = 0; y < closed.height(); ++y) {
        for (int x = 0; x < closed.width(); ++x) {
            both.setPixel32(x, y, closed.getPixel32(x, y));
            both.setPixel32(x + closed.width(), y, open.getPixel32(x, y));
        }
    }
    SDL_Surface* surface = both.toSurface();
    const std::string path = (dir / "input-2x.png").string();
    // IMG_SavePNG returns 0 on success. A null surface skips the save, and SDL_FreeSurface accepts
    // null, so one call below covers both outcomes.
    const bool ok = surface != nullptr && IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) {
        std::cerr << "gallery: cannot write " << path << "\n";
    }
    return ok;
}

} // namespace kwibo::gallery
