/*
 * Tests the overlays of the app, that is the loader, the alert, the tip and the two dialogs, first
 * in the design layout and then themed on several screen sizes. An overlay builds itself some
 * frames after it is added, so most tests pass it through built() before they measure or tap,
 * while a few look at the time before the build on purpose. Time is virtual and moved on by the
 * tests, which lets them stop just before and just after a timer or fade ends. The themed tests
 * measure drawn text against boxes and buttons, and two of them also limit the real time that huge
 * messages may take.
 */
#include "app/theme/KWButtonDialog.h"
#include "app/theme/KWLabel.h"
#include "app/theme/ThemedScreen.h"
#include "app/view/ViewTestSupport.h"
#include "app/view/components/Alert.h"
#include "app/view/components/Dialog.h"
#include "app/view/components/DialogRating.h"
#include "app/view/components/Loader.h"
#include "app/view/components/MessageFit.h"
#include "app/view/components/Tip.h"
#include "platform/controls/TextRenderer.h"
#include "platform/device/DeviceInfo.h"
#include "platform/display/Button.h"
#include "platform/display/EventType.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kwibo {
namespace {

class ComponentsTest : public ::testing::Test {
protected:
    // Frames until the component has built itself (its folder is small).
    template <typename C> C* built(C* component)
    {
        // Stops at the frame of the build, so times that a test advances afterwards count from
        // there. The bound keeps an overlay that never builds from hanging the run; the check
        // below then reports it.
        for (int i = 0; i < 60 && !component->isBuilt(); ++i) {
            stage_.frames(1);
        }
        EXPECT_TRUE(component->isBuilt());
        return component;
    }

    // Taps the middle of the object where it lies now, so it has to be built and in place. Bounds
    // serve as touch coordinates because a point is one pixel on this stage.
    void tapOn(platform::DisplayObject& object)
    {
        const auto b = object.getBounds(nullptr);
        stage_.harness().tap(b.x + b.width / 2, b.y + b.height / 2);
    }

    testing::ViewStage stage_;
};

TEST_F(ComponentsTest, AnUntappedAlertSignalsOnceTwoSecondsAfterItsBuild)
{
    auto* alert = stage_.root().emplaceChild<Alert>(stage_.services(), "Processing your information failed.");
    int hides = 0;
    // The two seconds start at the build and not when the alert is added, so the frames spent on
    // loading do not shorten the time it can be read.
    alert->signalHide.add([&] { ++hides; });
    built(alert);
    // Just short of the two seconds; the next step ends at 1.98 + 0.05 = 2.03, just past them.
    stage_.advance(1.98);
    EXPECT_EQ(hides, 0);
    stage_.advance(0.05);
    EXPECT_EQ(hides, 1);
    EXPECT_TRUE(alert->isHidden());
    stage_.advance(5.0);
    EXPECT_EQ(hides, 1);
}

TEST_F(ComponentsTest, ATappedAlertSignalsAtOnceOnEveryTapAndNotAfterTwoSeconds)
{
    auto* alert = built(stage_.root().emplaceChild<Alert>(stage_.services(), "Connection failed"));
    int hides = 0;
    alert->signalHide.add([&] { ++hides; });
    stage_.advance(0.5);
    // Far outside the message: the whole stage counts as the alert, not its box alone.
    stage_.harness().tap(10, 10);
    EXPECT_EQ(hides, 1);
    // The alert does not take itself off the stage when it signals. Until the owner removes it,
    // another tap signals again, so a listener has to stand being called more than once.
    stage_.harness().tap(160, 200);
    EXPECT_EQ(hides, 2);
    // Now 2.5 s after the build. The first tap has stopped the timer, or a third signal would have
    // come at two seconds.
    stage_.advance(2.0);
    EXPECT_EQ(hides, 2);
}

TEST_F(ComponentsTest, AnAlertDisposedBeforeItsTwoSecondsSignalsNothing)
{
    auto* alert = built(stage_.root().emplaceChild<Alert>(stage_.services(), "Bye"));
    int hides = 0;
    alert->signalHide.add([&] { ++hides; });
    stage_.advance(1.0);
    // Disposed halfway; the next step ends 3 s after the build, well past the moment at which the
    // signal was due.
    alert->dispose();
    stage_.advance(2.0);
    EXPECT_EQ(hides, 0);
}

TEST_F(ComponentsTest, TheAlertMessageSitsInsetInItsBox)
{
    auto* alert = built(stage_.root().emplaceChild<Alert>(stage_.services(), "Session ended"));
    ASSERT_NE(alert->message(), nullptr);
    // The message is centred across the screen: 70 + 180 leaves another 70 of the 320 points.
    EXPECT_FLOAT_EQ(alert->message()->x(), 70.0f);
    EXPECT_FLOAT_EQ(alert->message()->y(), 130.0f);
    EXPECT_FLOAT_EQ(alert->message()->explicitWidth(), 180.0f);
    EXPECT_FLOAT_EQ(alert->message()->explicitHeight(), 130.0f);
    EXPECT_EQ(alert->message()->text(), "Session ended");
}

TEST_F(ComponentsTest, ATipFadesInAndFadesOutOnceHoweverOftenItIsHiddenOrTapped)
{
    auto* tip = stage_.root().emplaceChild<Tip>(stage_.services(), "Encourage your child");
    // No real alpha is negative, so if the signal never came, the check below would show it.
    float alphaAtBuild = -1;
    // Read inside the signal, since the fade-in raises the alpha soon after.
    tip->signalInitComplete.add([&] { alphaAtBuild = tip->alpha(); });
    built(tip);
    EXPECT_FLOAT_EQ(alphaAtBuild, 0.0f);
    stage_.advance(0.55);
    EXPECT_FLOAT_EQ(tip->alpha(), 1.0f);

    tip->hide();
    stage_.advance(0.5);
    const float halfway = tip->alpha();
    EXPECT_LT(halfway, 1.0f);
    // Neither a second hide nor a tap may start the fade anew. A new fade from full alpha would
    // lift the value above the one noted halfway, which the check after the next frame would
    // catch.
    tip->hide();
    tapOn(*tip->childAt(0));
    stage_.frames(1);
    EXPECT_LE(tip->alpha(), halfway);
    stage_.advance(0.6);
    // When its fade ends, the tip takes itself off its parent, so its pointer must not be used
    // from here on.
    EXPECT_EQ(stage_.root().numChildren(), 0);
}

TEST_F(ComponentsTest, ATapOnATipHidesIt)
{
    auto* tip = built(stage_.root().emplaceChild<Tip>(stage_.services(), "Check your child’s progress"));
    stage_.advance(0.6);
    // Child 0 is the bubble, the part of the tip that takes touches.
    tapOn(*tip->childAt(0));
    EXPECT_TRUE(tip->isHiding());
    stage_.advance(1.1);
    EXPECT_EQ(stage_.root().numChildren(), 0);
}

TEST_F(ComponentsTest, TheTipBubbleFitsTheDrawnText)
{
    auto* tip = built(stage_.root().emplaceChild<Tip>(stage_.services(), "Short"));
    auto* bubble = tip->childAt(0);
    const auto drawn = tip->textField()->textBounds();
    // The bubble follows the lines as drawn and not the text field, which would be 200 points wide
    // for any short text. The 20 is the padding of both sides together.
    EXPECT_FLOAT_EQ(bubble->width(), drawn.width + 20.0f);
    EXPECT_FLOAT_EQ(bubble->height(), drawn.height + 20.0f);
    EXPECT_LT(bubble->width(), 200.0f);
    EXPECT_FLOAT_EQ(tip->textField()->x(), 10.0f);
    EXPECT_FLOAT_EQ(tip->textField()->y(), 8.0f);
}

TEST_F(ComponentsTest, ATipNearTheRightEdgeWrapsInsteadOfRunningOffTheStage)
{
    struct Case {
        float x;
        const char* text;
        float fieldWidth;
    };
    // The field gets what is left up to 316, less the bubble's padding of 20, and at most 200. At
    // 154 this is 316 - 154 - 20 = 142, at 110 it is 186, and at 10 the 286 is cut to 200. At 250
    // just 46 would be left.
    const std::vector<Case> cases = {
        {10, "Encourage your child", 200},
        {154, "Encourage your child", 142},
        {110, "How many times did your child practice in the last 7 days?", 186},
        // Too little room for a column: the design width stays.
        {250, "Encourage your child", 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        auto tip = std::make_unique<Tip>(stage_.services(), c.text);
        // Set before the tip is added, because the field's width is worked out from the position
        // when the tip builds.
        tip->setPosition(c.x, 250);
        auto* added = built(stage_.root().addChild(std::move(tip)));
        EXPECT_FLOAT_EQ(added->textField()->width(), c.fieldWidth);
        // A tip that keeps the design width is not held to the edge, which matters for the one at
        // 250.
        if (c.fieldWidth < 200) {
            EXPECT_LE(added->getBounds(nullptr).x + added->childAt(0)->width(), 316.0f);
        }
        stage_.root().disposeChild(added);
    }

    // A screen still sliding in from the right: the tip wraps as at rest.
    auto* sliding = stage_.root().emplaceChild<platform::DisplayObjectContainer>();
    // On the stage the tip now starts at 100 + 10 = 110, which would narrow its field to 186. The
    // 200 expected below shows that its own position counts, not that of a parent still on the
    // move.
    sliding->setX(100);
    auto tip = std::make_unique<Tip>(stage_.services(), "Encourage your child");
    tip->setPosition(10, 250);
    EXPECT_FLOAT_EQ(built(sliding->addChild(std::move(tip)))->textField()->width(), 200.0f);
}

TEST_F(ComponentsTest, ATipDisposedDuringItsFadeIsNotRemovedAgainWhenTheFadeWouldEnd)
{
    auto* holder = stage_.root().emplaceChild<platform::DisplayObjectContainer>();
    auto* tip = built(holder->emplaceChild<Tip>(stage_.services(), "Observe your child’s activity"));
    tip->hide();
    stage_.advance(0.3);
    // Disposing the holder takes the tip with it in the middle of the fade. The second that
    // follows runs past the end of that fade, where a tween left running would act on a tip that
    // is gone.
    stage_.root().disposeChild(holder);
    stage_.advance(1.0);
    EXPECT_EQ(stage_.root().numChildren(), 0);
}

TEST_F(ComponentsTest, ATipDisposedDuringItsFadeInStopsThere)
{
    auto* tip = built(stage_.root().emplaceChild<Tip>(stage_.services(), "Encourage your child"));
    stage_.advance(0.2);
    // Disposing stops the tip but leaves it on its parent, so the pointer stays good for the calls
    // below and the root still counts one child. The last line of the test takes it off.
    tip->dispose();
    // Hidden or tapped afterwards: nothing moves, nothing is removed.
    tip->hide();
    stage_.advance(1.5);
    EXPECT_EQ(stage_.root().numChildren(), 1);
    EXPECT_FALSE(tip->isHiding());
    stage_.root().disposeChild(tip);
}

TEST_F(ComponentsTest, ALoaderDisposedWhileItSpinsTurnsNoMore)
{
    auto* holder = stage_.root().emplaceChild<platform::DisplayObjectContainer>();
    built(holder->emplaceChild<Loader>(stage_.services()));
    // Seven frames stop between two turns, which come on each fifth frame. The ten frames after
    // the disposal would bring two more turns if the loader were still listening.
    stage_.frames(7);
    stage_.root().disposeChild(holder);
    stage_.frames(10);
    EXPECT_EQ(stage_.root().numChildren(), 0);
}

TEST_F(ComponentsTest, TheSpinnerTurnsEveryFifthFrameFromTheFirst)
{
    auto* loader = built(stage_.root().emplaceChild<Loader>(stage_.services()));
    ASSERT_NE(loader->spinner(), nullptr);
    const float start = loader->spinner()->rotation();
    stage_.frames(10);
    // Ten frames are two turns of 45 degrees, and thirty more add six turns, so 8 x 45 = 360. The
    // angle is compared as it adds up, so it must not be wrapped back to 0 after a full circle.
    EXPECT_FLOAT_EQ(loader->spinner()->rotation() - start, 90.0f);
    stage_.frames(30);
    EXPECT_FLOAT_EQ(loader->spinner()->rotation() - start, 360.0f);
    EXPECT_FLOAT_EQ(loader->spinner()->x(), 160.0f);
    EXPECT_FLOAT_EQ(loader->spinner()->y(), 240.0f);
}

using Maker = std::function<ComponentView*(platform::DisplayObjectContainer&, const ViewServices&)>;

// One overlay kind for the tests that put all kinds through the same steps. The maker adds a new
// one to the given container, which owns it, and gives back a plain pointer through the common
// base.
struct OverlayCase {
    const char* name;
    Maker make;
    // Whether it covers the stage (a tip covers only its bubble).
    bool blocksStage;
};

// The makers create nothing until they are called, so a test decides itself when an overlay is
// added, and no state passes from one case to the next.
std::vector<OverlayCase> overlays()
{
    return {
        {"Loader",
         [](platform::DisplayObjectContainer& c, const ViewServices& services) {
             return c.emplaceChild<Loader>(services);
         },
         true},
        {"Alert",
         [](platform::DisplayObjectContainer& c, const ViewServices& services) {
             return c.emplaceChild<Alert>(services, "Wait");
         },
         true},
        {"Dialog",
         [](platform::DisplayObjectContainer& c, const ViewServices& services) {
             return c.emplaceChild<Dialog>(services, "Send?", "send", "cancel");
         },
         true},
        {"DialogRating",
         [](platform::DisplayObjectContainer& c, const ViewServices& services) {
             return c.emplaceChild<DialogRating>(services, "Rate us", "Yes!", "No, thanks", "Maybe later");
         },
         true},
        {"Tip",
         [](platform::DisplayObjectContainer& c, const ViewServices& services) {
             return c.emplaceChild<Tip>(services, "Hello");
         },
         false},
    };
}

// A second tap on the login or send button must not get through while the
// busy indicator or a dialog is still loading its folder.
TEST_F(ComponentsTest, OverlaysTakeEveryTouchFromTheMomentTheyAreAdded)
{
    // Fills the whole stage below the overlays, so a touch that one of them lets through triggers
    // it.
    auto* below = stage_.root().emplaceChild<platform::Button>(platform::Texture::fromColor(320, 480, 0xFF336699));
    int taps = 0;
    below->addEventListener(platform::EventType::Triggered, [&](platform::Event&) { ++taps; });
    for (const auto& overlay : overlays()) {
        if (!overlay.blocksStage) {
            continue;
        }
        SCOPED_TRACE(overlay.name);
        ComponentView* component = overlay.make(stage_.root(), stage_.services());
        // The time before the build is the point here; with an overlay already built, the tap
        // would test something else.
        ASSERT_FALSE(component->isBuilt());
        stage_.harness().tap(300, 20);
        EXPECT_EQ(taps, 0);
        stage_.root().disposeChild(component);
        // The same tap once the overlay is gone. It has to arrive, which proves that the button
        // could be reached and that the overlay held the first tap back.
        stage_.harness().tap(300, 20);
        EXPECT_EQ(taps, 1);
        taps = 0;
    }
}

TEST_F(ComponentsTest, AComponentDisposedBeforeItsDelayedBuildNeverBuildsNorSignals)
{
    for (const auto& overlay : overlays()) {
        SCOPED_TRACE(overlay.name);
        ComponentView* component = overlay.make(stage_.root(), stage_.services());
        int inits = 0;
        component->signalInitComplete.add([&] { ++inits; });
        // The folder loads within a few frames; the build waits 0.15 s more.
        stage_.advance(0.08);
        ASSERT_FALSE(component->isBuilt());
        // Falls between the loading of the folder and the delayed build, so a build is already
        // waiting and has to be called off.
        component->dispose();
        stage_.advance(1.0);
        EXPECT_FALSE(component->isBuilt());
        EXPECT_EQ(inits, 0);
        EXPECT_EQ(component->numChildren(), 0);
        stage_.root().disposeChild(component);
    }
}

TEST_F(ComponentsTest, EveryComponentSignalsOnceBuilt)
{
    for (const auto& overlay : overlays()) {
        SCOPED_TRACE(overlay.name);
        ComponentView* component = overlay.make(stage_.root(), stage_.services());
        int inits = 0;
        component->signalInitComplete.add([&] { ++inits; });
        built(component);
        // Half a second more, in which a second signal would show.
        stage_.advance(0.5);
        EXPECT_EQ(inits, 1);
        stage_.root().disposeChild(component);
    }
}

TEST_F(ComponentsTest, TheDialogSplitsItsButtonRowAndSignalsOnEveryTrigger)
{
    auto* dialog =
        built(stage_.root().emplaceChild<Dialog>(stage_.services(), "Send message to Anna?", "send", "cancel"));
    auto* cancel = dialog->cancelButton();
    auto* ok = dialog->okButton();
    EXPECT_FLOAT_EQ(cancel->x(), 8.0f);
    // The cancel button runs from 8 to 127 and the other from 129 to 249, with two points between
    // them. The 119 is half of 260 less 11.
    EXPECT_FLOAT_EQ(cancel->width(), 119.0f);
    EXPECT_FLOAT_EQ(cancel->y(), 96.0f);
    EXPECT_FLOAT_EQ(cancel->height(), 41.0f);
    EXPECT_FLOAT_EQ(ok->x(), 129.0f);
    EXPECT_FLOAT_EQ(ok->width(), 120.0f);
    EXPECT_FLOAT_EQ(ok->y(), 96.0f);
    EXPECT_EQ(cancel->type(), "left");
    EXPECT_EQ(ok->type(), "right");
    EXPECT_EQ(ok->label(), "send");
    EXPECT_FLOAT_EQ(dialog->box()->x(), 30.0f);
    EXPECT_FLOAT_EQ(dialog->box()->y(), 120.0f);

    std::vector<std::string> heard;
    dialog->signalOK.add([&] { heard.push_back("ok"); });
    dialog->signalCancel.add([&] { heard.push_back("cancel"); });
    tapOn(*cancel);
    tapOn(*ok);
    // The dialog neither closes nor turns its buttons off after a signal, so a second tap signals
    // again. Taking it away is up to the listener.
    tapOn(*ok);
    // The dimmed area takes the tap and does nothing.
    stage_.harness().tap(5, 5);
    EXPECT_EQ(heard, (std::vector<std::string>{"cancel", "ok", "ok"}));
}

TEST(DialogTest, GrowsForAMessageTooLongForItsBox)
{
    // A server text of several lines on the smallest screen, themed as the
    // app draws it: the buttons move down below its last line and the
    // background grows with them; a short text keeps the box.
    testing::ThemedScreen::Options options;
    options.width = 320;
    options.height = 480;
    testing::ThemedScreen screen(options);
    const std::string longText = "There is a new version of Kwibo. Download it from the store to go on using the app "
                                 "with your children, it only takes a minute.";
    struct Case {
        std::string text;
        bool grows;
    };
    for (const Case& c : {Case{"Send message to Anna?", false}, Case{longText, true}}) {
        SCOPED_TRACE(c.text);
        auto* dialog = screen.stage().emplaceChild<Dialog>(screen.services(), c.text, "download", "cancel");
        for (int frame = 0; frame < 120 && !dialog->isBuilt(); ++frame) {
            screen.harness().step();
        }
        ASSERT_TRUE(dialog->isBuilt());
        // Child 0 of the box is its background, whose height shows whether the box has grown.
        const float background = dialog->box()->childAt(0)->height();
        const float messageBottom = dialog->message()->y() + dialog->message()->height();
        EXPECT_GE(dialog->cancelButton()->y(), messageBottom + Dialog::MESSAGE_GAP);
        EXPECT_FLOAT_EQ(dialog->okButton()->y(), dialog->cancelButton()->y());
        // The buttons keep their 13 points above the box's bottom.
        EXPECT_FLOAT_EQ(background - dialog->cancelButton()->y() - dialog->cancelButton()->height(), 13.0f);
        // On this screen a box that has not grown is 96 + 41 + 13 = 150 points high: the top of
        // the buttons, their height and the space below.
        EXPECT_EQ(background > 150.0f, c.grows);
        screen.stage().disposeChild(dialog);
    }
}

// The overlays themed as the app draws them, on a phone of the given size.
class ThemedOverlayTest : public ::testing::Test {
protected:
    testing::ThemedScreen& screen(int width, int height)
    {
        // Removes the old screen before the new one is made; a plain assignment would build the
        // new one while the old still lives. References from an earlier call are no longer valid
        // after this.
        screen_.reset();
        testing::ThemedScreen::Options options;
        options.width = width;
        options.height = height;
        screen_ = std::make_unique<testing::ThemedScreen>(options);
        return *screen_;
    }
    template <typename C> C* built(C* component)
    {
        // screen() has to be called first, as there is no screen to step until then. The limit of
        // frames is twice that of the unthemed fixture.
        for (int frame = 0; frame < 120 && !component->isBuilt(); ++frame) {
            screen_->harness().step();
        }
        EXPECT_TRUE(component->isBuilt());
        return component;
    }
    // The drawn lines of a label, in stage points.
    static platform::Rectangle drawnText(KWLabel& label)
    {
        // Measures the lines as drawn and not the label's own box. The corner is moved from the
        // field to the stage, but the size is taken over as it is, which holds as long as nothing
        // above the field is scaled.
        platform::TextField* field = label.textRenderer()->textField();
        const platform::Rectangle local = field->textBounds();
        const platform::Point at = field->localToGlobal({local.x, local.y});
        return {at.x, at.y, local.width, local.height};
    }
    static float stageTime(const std::function<void()>& work)
    {
        // Real time and not the stage's virtual time, as the cost of the work itself is wanted.
        // The steady clock does not jump when the system time is set.
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
    }

    std::unique_ptr<testing::ThemedScreen> screen_;
};

std::string repeated(const std::string& piece, std::size_t bytes)
{
    std::string out;
    // Adds whole pieces, so the result may be longer than asked by up to one piece less a byte.
    // The piece must not be empty, or the loop would never end.
    while (out.size() < bytes) {
        out += piece;
    }
    return out;
}

TEST_F(ThemedOverlayTest, AnAlertsLinesSitInTheMiddleOfItsBox)
{
    const std::vector<std::string> texts = {
        "Connection failed",
        "Processing your information failed. Please try again later.",
        "Nie wybrano jeszcze nagrody. Aby wysłać kupon, wybierz nagrodę.",
    };
    for (auto [w, h] : std::vector<std::pair<int, int>>{{320, 480}, {640, 1136}, {1080, 1920}}) {
        auto& s = screen(w, h);
        for (const std::string& text : texts) {
            SCOPED_TRACE(std::to_string(w) + " " + text);
            auto* alert = built(s.stage().emplaceChild<Alert>(s.services(), text));
            // Child 1 of the alert is the box around the message.
            const auto box = alert->childAt(1)->getBounds(nullptr);
            const auto lines = drawnText(*alert->message());
            const float above = lines.y - box.y;
            const float below = box.y + box.height - (lines.y + lines.height);
            // Lines running out of the box by the same amount at both ends would also count as
            // centred, so the space above has to be a real one.
            EXPECT_GT(above, 0.0f);
            EXPECT_NEAR(above, below, 2.5f);
            s.stage().disposeChild(alert);
        }
    }
}

TEST_F(ThemedOverlayTest, HugeServerMessagesStayInsideTheStageAndDrawFast)
{
    auto& s = screen(320, 480);
    const std::string update =
        repeated("Please download the new version of the app from the store. ", std::size_t{100} * 1024);
    const std::string failure = repeated("Processing your information failed. ", std::size_t{2} * 1024 * 1024);

    Dialog* dialog = nullptr;
    const float dialogSeconds = stageTime([&] {
        dialog = built(s.stage().emplaceChild<Dialog>(s.services(), update, "download", "cancel"));
        // Rendering is part of the measured time, so layout that is put off until the first
        // drawing counts too.
        s.harness().renderNow();
    });
    EXPECT_LT(dialogSeconds, 2.0f);
    for (auto* button : {dialog->cancelButton(), dialog->okButton()}) {
        const auto b = button->getBounds(nullptr);
        EXPECT_GE(b.y, 0.0f);
        EXPECT_LE(b.y + b.height, 480.0f);
    }
    const auto background = dialog->box()->childAt(0)->getBounds(nullptr);
    EXPECT_LE(background.y + background.height, 480.0f);
    const std::string& shown = dialog->message()->text();
    // The label holds a cut text of less than 4000 bytes out of more than 100 KiB, ending in the
    // ellipsis, which takes the last three bytes.
    EXPECT_LT(shown.size(), 4000u);
    EXPECT_EQ(shown.substr(shown.size() - 3), MessageFit::ELLIPSIS);
    // Both sides are in stage points, so the last drawn line can be compared directly with the top
    // of the buttons.
    EXPECT_LE(drawnText(*dialog->message()).y + drawnText(*dialog->message()).height,
              dialog->cancelButton()->getBounds(nullptr).y);
    s.stage().disposeChild(dialog);

    Alert* alert = nullptr;
    const float alertSeconds = stageTime([&] {
        alert = built(s.stage().emplaceChild<Alert>(s.services(), failure));
        s.harness().renderNow();
    });
    EXPECT_LT(alertSeconds, 2.0f);
    const auto box = alert->childAt(1)->getBounds(nullptr);
    EXPECT_LE(box.y + box.height, 480.0f);
    const auto lines = drawnText(*alert->message());
    EXPECT_LE(lines.y + lines.height, box.y + box.height);
    EXPECT_EQ(alert->message()->text().substr(alert->message()->text().size() - 3), MessageFit::ELLIPSIS);
    // The cut is made for the label alone; the alert itself still hands out the whole message.
    EXPECT_EQ(alert->text().size(), failure.size());
}

TEST_F(ThemedOverlayTest, TheRatingDialogsBoxEndsJustBelowItsLastButton)
{
    struct Case {
        int width, height;
        // The design's band where it is no larger than on the design screen.
        float band;
    };
    for (const Case& c : {Case{320, 480, 27}, Case{640, 1136, 15}, Case{1080, 1920, 16}}) {
        SCOPED_TRACE(c.width);
        auto& s = screen(c.width, c.height);
        auto* dialog = built(s.stage().emplaceChild<DialogRating>(
            s.services(), "Are you satisfied with the Ordavel App? Rate us in the App Store!", "Yes!", "No, thanks",
            "Maybe later"));
        const float background = dialog->box()->childAt(0)->height();
        const auto* later = dialog->laterButton();
        // The band is what the background has left below the bottom edge of the last button.
        EXPECT_FLOAT_EQ(background - (later->y() + later->height()), c.band);
        EXPECT_LE(drawnText(*dialog->message()).y + drawnText(*dialog->message()).height,
                  dialog->okButton()->getBounds(nullptr).y);
        s.stage().disposeChild(dialog);
    }
}

TEST_F(ThemedOverlayTest, DialogButtonLabelsFitTheirButtonsInEveryMarketAndSize)
{
    // The markets' labels (Dutch "annuleren" is the widest of the
    // two-button row); a short one keeps the theme's size.
    struct Labels {
        const char* send;
        const char* cancel;
        const char* yes;
        const char* no;
        const char* later;
    };
    const std::vector<Labels> markets = {{"versturen", "annuleren", "Ja!", "Nee, bedankt", "Misschien later"},
                                         {"download", "cancel", "Yes!", "No, thanks", "Maybe later"},
                                         {"pobierz", "anuluj", "Tak!", "Nie, dziękuję", "Może później"}};
    for (auto [w, h] :
         std::vector<std::pair<int, int>>{{320, 480}, {640, 1136}, {750, 1334}, {1080, 1920}, {1536, 2048}}) {
        auto& s = screen(w, h);
        // Both limits grow with the height of the screen: labels start at the theme's size, may
        // shrink to fit, and never go below the floor.
        const float themeSize = static_cast<float>(Utils::scaleHeight(18));
        const float floorSize = static_cast<float>(Utils::scaleHeight(KWTheme::MIN_BUTTON_FONT_SIZE));
        for (const Labels& m : markets) {
            auto* dialog =
                built(s.stage().emplaceChild<Dialog>(s.services(), "Send message to Anna?", m.send, m.cancel));
            // Lies over the other dialog, which does no harm as nothing is tapped here.
            auto* rating = built(s.stage().emplaceChild<DialogRating>(s.services(), "Rate us", m.yes, m.no, m.later));
            for (KWButtonDialog* button : {dialog->okButton(), dialog->cancelButton(), rating->okButton(),
                                           rating->cancelButton(), rating->laterButton()}) {
                SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + button->label());
                // Lays the label out now, so that the fitted size read below belongs to this text
                // and this width.
                button->validate();
                platform::TextRenderer* label = button->labelRenderer();
                ASSERT_NE(label, nullptr);
                EXPECT_TRUE(label->textField()->fits());
                EXPECT_GE(label->fittedFontSize(), floorSize);
                EXPECT_LE(label->fittedFontSize(), themeSize);
            }
            // What the dialogs fix stays: the row's widths and the button height.
            // NOLINTNEXTLINE(bugprone-integer-division): whole-pixel halves, as the dialog lays out its row
            EXPECT_FLOAT_EQ(dialog->cancelButton()->width(), static_cast<float>(Utils::scaleWidth(260) / 2 - 11));
            // Fitting a label may change its letters but not its button. On the design screen the
            // width checked above is 260 / 2 - 11 = 119, as in the unthemed test.
            EXPECT_FLOAT_EQ(dialog->cancelButton()->height(), static_cast<float>(Utils::scaleHeight(41)));
            s.stage().disposeChild(dialog);
            s.stage().disposeChild(rating);
        }
        // "cancel" has room at the theme's size everywhere.
        auto* dialog = built(s.stage().emplaceChild<Dialog>(s.services(), "Send?", "send", "cancel"));
        dialog->cancelButton()->validate();
        // Exactly the theme's size and not merely one within the limits: a label that has room
        // must not shrink.
        EXPECT_FLOAT_EQ(dialog->cancelButton()->labelRenderer()->fittedFontSize(), themeSize);
        s.stage().disposeChild(dialog);
    }
}

TEST_F(ComponentsTest, TheRatingDialogStacksItsButtonsAndSignalsInTheirOrder)
{
    auto* dialog = built(
        stage_.root().emplaceChild<DialogRating>(stage_.services(), "Rate us", "Yes!", "No, thanks", "Maybe later"));
    const std::vector<KWButtonDialog*> buttons = {dialog->okButton(), dialog->cancelButton(), dialog->laterButton()};
    // The buttons are 46 points apart, from top to bottom in the order of the list above.
    const std::vector<float> ys = {100, 146, 192};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_FLOAT_EQ(buttons[i]->x(), 8.0f);
        EXPECT_FLOAT_EQ(buttons[i]->y(), ys[i]);
        EXPECT_FLOAT_EQ(buttons[i]->width(), 240.0f);
        EXPECT_EQ(buttons[i]->type(), "center");
    }
    EXPECT_FLOAT_EQ(dialog->box()->y(), 60.0f);
    std::vector<std::string> heard;
    dialog->signalOK.add([&] { heard.push_back("ok"); });
    dialog->signalCancel.add([&] { heard.push_back("cancel"); });
    dialog->signalLater.add([&] { heard.push_back("later"); });
    // Tapped in another order than they are stacked, so that signals tied to the wrong buttons
    // would show in the list.
    for (auto* button : {buttons[2], buttons[0], buttons[1]}) {
        tapOn(*button);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"later", "ok", "cancel"}));
}

TEST(DialogRatingTest, OnAndroidEveryAppBecomesPlay)
{
    struct Case {
        const char* manufacturer;
        const char* text;
        const char* shown;
    };
    // The exchange works on the letters "App" wherever they stand, even inside a word, and minds
    // the case: "the app" stays, while "Application" becomes "Playlication". It takes place when
    // the device reads as Android, with or without a maker's name behind it.
    const std::vector<Case> cases = {
        {"Android samsung", "Are you satisfied with the Ordavel App? Rate us in the App Store!",
         "Are you satisfied with the Ordavel Play? Rate us in the Play Store!"},
        {"Android", "Oceń nas w AppStore!", "Oceń nas w PlayStore!"},
        {"Android", "the app and the Application", "the app and the Playlication"},
        {"Android", "AppApp", "PlayPlay"},
        {"iOS Apple", "Rate us in the App Store!", "Rate us in the App Store!"},
        {"Linux Desktop", "Rate us in the App Store!", "Rate us in the App Store!"},
    };
    testing::ViewStage stage;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.manufacturer) + ": " + c.text);
        // Has to be set before the dialog is made, since the text is read back below without a
        // build. The stage puts the old value back at the end of the test.
        platform::DeviceInfo::setManufacturer(c.manufacturer);
        DialogRating dialog(stage.services(), c.text, "Yes!", "No, thanks", "Maybe later");
        EXPECT_EQ(dialog.text(), c.shown);
        // This dialog lives on the stack and is never added to the stage, so there is no parent to
        // dispose it.
        dialog.dispose();
    }
}

} // namespace
} // namespace kwibo
