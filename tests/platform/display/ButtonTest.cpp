/*
 * Drives a Button through simulated touches and checks when it fires, how it looks while held, and
 * whether it survives being disposed by its own listener. Each test builds a scene whose listeners
 * count Triggered on the button and, through bubbling, on its parent. Touches go in through the
 * harness in stage points, and the counters are read right after.
 */
#include "platform/display/Button.h"
#include "harness/HeadlessHarness.h"
#include "platform/display/EventType.h"
#include "platform/display/TextField.h"

#include <gtest/gtest.h>

namespace kwibo::platform {
namespace {

// The button covers x 10 to 50 and y 10 to 30, so (20, 15) hits it and (100, 100) misses. Both
// listeners capture this, so a scene must not be copied or moved once built.
struct ButtonScene {
    HeadlessHarness h;
    Button* button;
    int triggered = 0;
    int bubbled = 0;
    ButtonScene()
    {
        auto* holder = h.stage().emplaceChild<DisplayObjectContainer>();
        button = holder->emplaceChild<Button>(Texture::fromColor(40, 20, 0x00000000, true), "OK");
        button->setPosition(10, 10);
        button->addEventListener(EventType::Triggered, [this](Event&) { ++triggered; });
        holder->addEventListener(EventType::Triggered, [this](Event&) { ++bubbled; });
    }
};

TEST(ButtonTest, ATapTriggersEvenOnATransparentTexture)
{
    ButtonScene s;
    s.h.tap(20, 15);
    EXPECT_EQ(s.triggered, 1);
    EXPECT_EQ(s.bubbled, 1);
    EXPECT_EQ(s.button->text(), "OK");
}

TEST(ButtonTest, EndingOutsideOrBeginningElsewhereDoesNotTrigger)
{
    ButtonScene s;
    s.h.touchBegan(0, 20, 15);
    EXPECT_TRUE(s.button->isDown());
    s.h.touchMoved(0, 100, 100);
    EXPECT_FALSE(s.button->isDown());
    s.h.touchEnded(0, 100, 100);
    s.h.touchBegan(0, 100, 100);
    s.h.touchEnded(0, 20, 15);
    EXPECT_EQ(s.triggered, 0);
    // Leaving and coming back before lifting still counts.
    s.h.touchBegan(1, 20, 15);
    s.h.touchMoved(1, 100, 100);
    s.h.touchMoved(1, 21, 16);
    EXPECT_TRUE(s.button->isDown());
    s.h.touchEnded(1, 21, 16);
    EXPECT_EQ(s.triggered, 1);
    s.button->setEnabled(false);
    s.h.tap(20, 15);
    EXPECT_EQ(s.triggered, 1);
}

TEST(ButtonTest, PressedLookShrinksAboutTheCentreAndPivotsStillWork)
{
    ButtonScene s;
    // With pivot (20, 10), position (100, 100) and scale 2, the button spans 60 to 140 by 80 to
    // 120, centred on (100, 100).
    s.button->setPivotX(20);
    s.button->setPivotY(10);
    s.button->setPosition(100, 100);
    s.button->setScale(2);
    EXPECT_FLOAT_EQ(s.button->width(), 80.0f);
    s.h.touchBegan(0, 100, 100);
    EXPECT_TRUE(s.button->isDown());
    // The pressed content keeps its centre.
    const Rectangle pressed = s.button->bounds();
    EXPECT_NEAR(pressed.x + pressed.width / 2, 100.0f, 1e-3);
    EXPECT_NEAR(pressed.width, 80.0f * Button::kScaleWhenDown, 1e-3);
    s.h.touchEnded(0, 100, 100);
    EXPECT_EQ(s.triggered, 1);
    EXPECT_FLOAT_EQ(s.button->width(), 80.0f);
}

TEST(ButtonTest, AButtonDisposedByItsOwnTriggerListenerIsSafe)
{
    ButtonScene s;
    s.button->addEventListener(EventType::Triggered, [&s](Event&) { s.button->removeFromParentAndDispose(); });
    // The token is taken before the tap, because the button pointer dangles afterwards.
    const auto alive = s.button->lifetimeToken();
    s.h.tap(20, 15);
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(s.triggered, 1);
}

} // namespace
} // namespace kwibo::platform
