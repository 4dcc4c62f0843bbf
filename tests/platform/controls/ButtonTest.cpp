/*
 * Drives buttons, checks and a callout through a headless stage and compares what they show,
 * measure and report. Touches sent through the harness change state and fire events at once, while
 * skins and sizes are read after a step or a validate, which brings the layout up to date. Two
 * parameterised suites cover the choice of skin and the touch paths; the single tests after them
 * cover layout, toggling and disposal. Coordinates are stage points.
 */
#include "ControlsTestSupport.h"

#include "harness/HeadlessHarness.h"
#include "platform/controls/Callout.h"
#include "platform/controls/Check.h"
#include "platform/controls/KitButton.h"
#include "platform/debug/DebugCapture.h"
#include "platform/display/EventType.h"
#include "platform/display/NineSliceImage.h"
#include "platform/display/Quad.h"
#include "platform/events/Event.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kwibo::platform {
namespace {

// Which skins a button gets, by the three ways a theme styles one.
enum class SkinSet { NormalAndPressed, ItemRenderer, OneForAll, None };

// Fills only the skin slots that the given style uses, leaving the others empty so that the
// button's fallback is what gets tested. Each slot receives a quad of its own, even where two
// share the name "pressed".
void giveSkins(KitButton& b, SkinSet set)
{
    switch (set) {
    case SkinSet::NormalAndPressed:
        b.setDefaultSkin(test::namedQuad("normal", 60, 30));
        b.setDownSkin(test::namedQuad("pressed", 60, 30));
        b.setDefaultSelectedSkin(test::namedQuad("pressed", 60, 30));
        break;
    case SkinSet::ItemRenderer:
        b.setDefaultSkin(test::namedQuad("normal", 60, 30));
        b.setDownSkin(test::namedQuad("pressed", 60, 30));
        break;
    case SkinSet::OneForAll:
        b.setDefaultSkin(test::namedQuad("normal", 60, 30));
        break;
    case SkinSet::None:
        break;
    }
}

// One row of the table: which slots are filled, the state the button is put in, and the name of
// the skin that must show.
struct SkinCase {
    SkinSet set;
    bool selected;
    bool down;
    const char* expected; // "" for no skin
};

class ButtonSkinTest : public ::testing::TestWithParam<SkinCase> {};

// Puts the button in the wanted state, steps so the skin follows, then checks both the current
// skin's name and that no other skin is still visible.
TEST_P(ButtonSkinTest, ShowsTheSkinOfItsState)
{
    const SkinCase& c = GetParam();
    HeadlessHarness h;
    auto* b = h.stage().emplaceChild<KitButton>();
    giveSkins(*b, c.set);
    b->setSize(60, 30);
    b->setPosition(10, 10);
    b->setSelected(c.selected);
    h.step();
    if (c.down) {
        // The button covers x 10 to 70 and y 10 to 40, so this point is inside it.
        h.touchBegan(1, 20, 20);
        EXPECT_EQ(b->currentState(), ButtonState::Down);
    }
    h.step();
    const std::string shown = b->currentSkin() != nullptr ? b->currentSkin()->name() : "";
    EXPECT_EQ(shown, c.expected);
    // Exactly one skin visible.
    int visible = 0;
    for (int i = 0; i < b->numChildren(); ++i) {
        // Skins are Quads, so the cast leaves out children of other types.
        if (dynamic_cast<Quad*>(b->childAt(i)) != nullptr && b->childAt(i)->visible()) {
            ++visible;
        }
    }
    EXPECT_EQ(visible, shown.empty() ? 0 : 1);
    if (c.down) {
        h.touchEnded(1, 20, 20);
        h.step();
        // Releasing returns to Up for selected buttons too: selection is separate from the touch
        // state.
        EXPECT_EQ(b->currentState(), ButtonState::Up);
    }
}

// Without a selected skin a selected button falls back to its default one, so ItemRenderer shows
// "normal" until it is pressed. Without a down skin, as in OneForAll, "normal" stays even while
// pressed.
INSTANTIATE_TEST_SUITE_P(States, ButtonSkinTest,
                         ::testing::Values(SkinCase{SkinSet::NormalAndPressed, false, false, "normal"},
                                           SkinCase{SkinSet::NormalAndPressed, false, true, "pressed"},
                                           SkinCase{SkinSet::NormalAndPressed, true, false, "pressed"},
                                           SkinCase{SkinSet::NormalAndPressed, true, true, "pressed"},
                                           SkinCase{SkinSet::ItemRenderer, true, false, "normal"},
                                           SkinCase{SkinSet::ItemRenderer, true, true, "pressed"},
                                           SkinCase{SkinSet::OneForAll, false, true, "normal"},
                                           SkinCase{SkinSet::OneForAll, true, false, "normal"},
                                           SkinCase{SkinSet::None, false, true, ""}));

// Touch paths: began at, moved through, ended at (stage points); button at
// (10, 10) sized 60 x 30.
struct TapCase {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    // The first point begins the touch, the last ends it and those between are moves. It must not
    // be empty.
    std::vector<Point> path;
    int triggers;
};

class ButtonTapTest : public ::testing::TestWithParam<TapCase> {};

// Replays one path with a single finger and counts Triggered events. Whatever the path, the button
// must be Up again afterwards.
TEST_P(ButtonTapTest, TriggeredOnlyWhenTheTouchEndsOverIt)
{
    const TapCase& c = GetParam();
    HeadlessHarness h;
    auto* b = h.stage().emplaceChild<KitButton>();
    b->setSize(60, 30);
    b->setPosition(10, 10);
    b->setLabel("Go");
    int triggers = 0;
    b->addEventListener(EventType::Triggered, [&](Event&) { ++triggers; });
    h.step();
    h.touchBegan(3, c.path.front().x, c.path.front().y);
    // Skips the first and last points. A path of three gives one move, a path of two gives none.
    for (std::size_t i = 1; i + 1 < c.path.size(); ++i) {
        h.touchMoved(3, c.path[i].x, c.path[i].y);
    }
    h.touchEnded(3, c.path.back().x, c.path.back().y);
    EXPECT_EQ(triggers, c.triggers);
    EXPECT_EQ(b->currentState(), ButtonState::Up);
}

// Leaving the button does not cancel the touch, so "outAndBack" triggers once. A touch that began
// elsewhere does not trigger even when it ends on the button.
INSTANTIATE_TEST_SUITE_P(Paths, ButtonTapTest,
                         ::testing::Values(TapCase{"tap", {{20, 20}, {20, 20}}, 1},
                                           TapCase{"slideWithin", {{20, 20}, {50, 30}, {65, 35}}, 1},
                                           TapCase{"endOutside", {{20, 20}, {200, 20}, {200, 20}}, 0},
                                           TapCase{"outAndBack", {{20, 20}, {200, 20}, {30, 25}}, 1},
                                           TapCase{"beganElsewhere", {{200, 200}, {20, 20}, {20, 20}}, 0}),
                         [](const ::testing::TestParamInfo<TapCase>& p) { return std::string(p.param.name); });

// The button follows the finger that pressed it: Up while that finger is outside, Down again when
// it returns. Disabling blocks touches and enabling brings them back.
TEST(KitButton, DownFollowsTheFingerAndDisabledIgnoresTouches)
{
    HeadlessHarness h;
    auto* b = h.stage().emplaceChild<KitButton>();
    b->setSize(60, 30);
    int triggers = 0;
    b->addEventListener(EventType::Triggered, [&](Event&) { ++triggers; });
    h.touchBegan(0, 5, 5);
    EXPECT_EQ(b->currentState(), ButtonState::Down);
    h.touchMoved(0, 100, 5);
    EXPECT_EQ(b->currentState(), ButtonState::Up);
    h.touchMoved(0, 6, 6);
    EXPECT_EQ(b->currentState(), ButtonState::Down);
    // A second finger does not take over.
    h.touchBegan(1, 7, 7);
    // The second finger ends over the button, yet only the end of the first one may trigger.
    h.touchEnded(1, 7, 7);
    EXPECT_EQ(triggers, 0);
    h.touchEnded(0, 6, 6);
    EXPECT_EQ(triggers, 1);

    b->setEnabled(false);
    EXPECT_EQ(b->currentState(), ButtonState::Disabled);
    h.tap(5, 5);
    EXPECT_EQ(triggers, 1);
    b->setEnabled(true);
    h.tap(5, 5);
    EXPECT_EQ(triggers, 2);
}

// With no skin and no explicit size, the touch area comes from the label plus its padding.
TEST(KitButton, WithoutSkinTheLabelAreaStillTakesTouches)
{
    test::registerControlFonts();
    HeadlessHarness h;
    auto* b = h.stage().emplaceChild<KitButton>();
    b->setLabel("Only a label");
    b->setPadding(10);
    b->setPosition(50, 50);
    int triggers = 0;
    b->addEventListener(EventType::Triggered, [&](Event&) { ++triggers; });
    // Measures the button now; the tap below comes without a step before it.
    b->validate();
    // In the padding, where nothing is drawn.
    h.tap(52, 52);
    EXPECT_EQ(triggers, 1);
    // The hit is the button itself and not a child of it.
    EXPECT_EQ(h.stage().hitTest({52, 52}), b);
}

// Works through the sources of a size in turn: content plus paddings, then minimum sizes, then the
// skin's own size, and last an explicit size, which overrides the others.
TEST(KitButton, MeasuresContentPaddingsSkinAndLimits)
{
    test::registerControlFonts();
    KitButton b;
    TextFormat f;
    f.size = 18;
    f.bold = true;
    f.leftMargin = 5;
    f.rightMargin = 5;
    b.setLabelFormat(f);
    b.setLabelEmbedFonts(true);
    b.setLabel("OK");
    b.setPaddingLeft(10);
    b.setPaddingRight(10);
    b.validate();
    const float labelW = b.labelRenderer()->width();
    // Only the left and right paddings are set, 10 each, so the width grows by 20 and the height
    // stays that of the label.
    EXPECT_FLOAT_EQ(b.width(), labelW + 20.0f);
    EXPECT_FLOAT_EQ(b.height(), b.labelRenderer()->height());
    // Centred label.
    EXPECT_FLOAT_EQ(b.labelRenderer()->x(), 10.0f);

    b.setMinWidth(80);
    b.setMinHeight(40);
    b.validate();
    EXPECT_EQ(b.width(), 80.0f);
    EXPECT_EQ(b.height(), 40.0f);
    // The minimum adds room on both sides, and equal paddings keep the label in the middle of the
    // 80.
    EXPECT_FLOAT_EQ(b.labelRenderer()->x(), (80.0f - labelW) / 2.0f);

    // The skin's own size is a floor; an explicit size sizes the skin.
    auto skin = std::make_unique<NineSliceImage>(Texture::fromColor(100, 50, 0xFF336699), Rectangle{4, 4, 2, 2});
    // The button takes ownership with the move below; this pointer stays usable as long as the
    // button keeps the skin.
    auto* raw = skin.get();
    b.setDefaultSkin(std::move(skin));
    b.validate();
    EXPECT_EQ(b.width(), 100.0f);
    EXPECT_EQ(b.height(), 50.0f);
    // 44 is below both the minimum width of 80 and the skin's 100 x 50, and still wins. The skin
    // is resized to it, while the button's scale stays 1.
    b.setSize(44, 44);
    b.validate();
    EXPECT_EQ(raw->width(), 44.0f);
    EXPECT_EQ(raw->height(), 44.0f);
    EXPECT_EQ(b.scaleX(), 1.0f);
}

TEST(KitButton, IconGapOffsetAlignmentAndFixedLabelWidth)
{
    test::registerControlFonts();
    KitButton b;
    b.setIcon(test::namedQuad("icon", 12, 12));
    b.setIconGap(14);
    b.setIconOffsetX(8);
    b.setHorizontalAlign(HAlign::Left);
    b.setVerticalAlign(VAlign::Center);
    b.setPaddingLeft(3);
    b.setLabelWordWrap(true);
    b.setLabelWidth(60);
    b.setLabel("a picker label that is long enough to wrap");
    b.setMaxWidth(200);
    b.validate();
    EXPECT_FLOAT_EQ(b.icon()->x(), 3.0f + 8.0f);
    // 3 + 12 + 14 = 29: the icon's offset of 8 moves only the icon and does not push the label
    // along.
    EXPECT_FLOAT_EQ(b.labelRenderer()->x(), 3.0f + 12.0f + 14.0f);
    // The fixed width holds although the maximum of 200 would leave the label more room.
    EXPECT_EQ(b.labelRenderer()->width(), 60.0f);
    EXPECT_GT(b.labelRenderer()->lines().size(), 1u);
    EXPECT_FLOAT_EQ(b.icon()->y(), (b.height() - 12.0f) / 2.0f);
    // Icon and label are not touchable: the button gets the touch.
    EXPECT_EQ(b.hitTest({5, 5}), &b);

    // Without a fixed label width the max width leaves the label its room.
    b.setLabelWidth(std::numeric_limits<float>::quiet_NaN());
    b.setMaxWidth(120);
    b.validate();
    EXPECT_LE(b.width(), 120.0f);
    EXPECT_LE(b.labelRenderer()->width(), 120.0f - 3.0f - 12.0f - 14.0f);
    EXPECT_GT(b.labelRenderer()->lines().size(), 1u);
}

// A tap toggles the check and sends both Change and Triggered, while setSelected changes the look
// without an event.
TEST(Check, TapTogglesAndTheListenerSeesTheNewState)
{
    HeadlessHarness h;
    auto* check = h.stage().emplaceChild<Check>();
    check->setDefaultSkin(test::namedQuad("off", 40, 30));
    check->setDefaultSelectedSkin(test::namedQuad("on", 40, 30));
    std::vector<bool> seen;
    int triggers = 0;
    // Reads the state inside the listener, so the recorded values show that the toggle happens
    // before Change is sent.
    check->addEventListener(EventType::Change, [&](Event&) { seen.push_back(check->isSelected()); });
    check->addEventListener(EventType::Triggered, [&](Event&) { ++triggers; });
    // No size was set, so this step lets the check take its 40 x 30 from the skins before it is
    // tapped.
    h.step();
    EXPECT_EQ(check->currentSkin()->name(), "off");

    h.tap(10, 10);
    h.step();
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    EXPECT_EQ(check->currentSkin()->name(), "on");
    h.tap(10, 10);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(triggers, 2);

    // Set in code: no event, but the look follows.
    check->setSelected(true);
    check->setSelected(true);
    h.step();
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(check->currentSkin()->name(), "on");

    // A touch that leaves does not toggle.
    h.touchBegan(0, 10, 10);
    h.touchEnded(0, 300, 300);
    EXPECT_TRUE(check->isSelected());
    EXPECT_EQ(seen.size(), 2u);
}

// The listener removes the check while the tap is still being handled. Triggered would normally
// follow Change, but must not reach a check that is already disposed.
TEST(Check, DisposedInsideTheChangeListener)
{
    HeadlessHarness h;
    auto* check = h.stage().emplaceChild<Check>();
    check->setSize(40, 30);
    int triggers = 0;
    check->addEventListener(EventType::Triggered, [&](Event&) { ++triggers; });
    check->addEventListener(EventType::Change, [&](Event&) { check->removeFromParentAndDispose(); });
    h.tap(10, 10);
    h.step();
    EXPECT_EQ(h.stage().numChildren(), 0);
    EXPECT_EQ(triggers, 0);
}

// Accepts one value for the four sides or separate ones. A negative or NaN side is refused as a
// whole: the call returns false, the last good padding stays and one debug line is written, three
// in total here.
TEST(Callout, StagePaddingIsStoredAndChecked)
{
    DebugCapture debug;
    Callout callout;
    EXPECT_EQ(callout.stagePadding(), Insets::all(Callout::kDefaultStagePadding));
    // 16 * 160 / 326 is about 7.852761, so fractional paddings are kept without rounding.
    EXPECT_TRUE(callout.setStagePadding(16.0f * 160.0f / 326.0f));
    EXPECT_FLOAT_EQ(callout.stagePadding().top, 7.852761f);
    EXPECT_FLOAT_EQ(callout.stagePadding().left, callout.stagePadding().bottom);
    EXPECT_TRUE(callout.setStagePadding(Insets{1, 2, 3, 4}));
    EXPECT_EQ(callout.stagePadding(), (Insets{1, 2, 3, 4}));
    EXPECT_FALSE(callout.setStagePadding(-1));
    EXPECT_FALSE(callout.setStagePadding(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(callout.setStagePadding(Insets{1, 2, -3, 4}));
    EXPECT_EQ(callout.stagePadding(), (Insets{1, 2, 3, 4}));
    EXPECT_EQ(debug.lines().size(), 3u);
    EXPECT_EQ(Callout().stagePadding(), Insets::all(Callout::kDefaultStagePadding)) << "each callout has its own";
}

} // namespace
} // namespace kwibo::platform
