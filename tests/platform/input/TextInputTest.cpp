/*
 * Exercises TextInput through a headless harness that supplies taps, keys, typed and pasted text,
 * IME compositions and virtual time. The fixture puts one validated input on the stage and records
 * its text at each Change event, so tests can check the exact sequence of edits and that no-ops
 * stay silent. Typing reaches an input only while it has focus, so most tests tap it first. Tests
 * that look at the caret's position, the prompt or the drawn text call validate() before reading
 * them.
 */
#include "platform/input/TextInput.h"
#include "../display/DisplayTestSupport.h"
#include "harness/HeadlessHarness.h"
#include "platform/display/EventType.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kwibo::platform {
namespace {

// U+1F600: two UTF-16 units, four UTF-8 bytes.
const std::string kEmoji = "\xF0\x9F\x98\x80";

class TextInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::registerTestFonts();
        input = make();
        // Attached after the input is built, so the setup itself is not counted. The text is read
        // inside the listener, which shows that it is already updated when Change is sent.
        input->addEventListener(EventType::Change, [this](Event&) {
            ++changes;
            seen.push_back(input->text());
        });
    }

    // The default field covers x 20 to 220 and y 40 to 80; a multiline one is 70 high, so at y =
    // 120 it does not overlap the first. The stage owns the result, and the pointer lasts only as
    // long as the field stays there.
    TextInput* make(float y = 40.0f, bool multiline = false)
    {
        auto field = std::make_unique<TextInput>();
        field->setPosition(20, y);
        field->setSize(200, multiline ? 70 : 40);
        field->setPadding(10);
        field->setMultiline(multiline);
        field->setTextFormat(TextFormat{.size = 16});
        field->setPromptFormat(TextFormat{.size = 16, .color = 0x6E6E6E});
        field->setBackgroundSkin(std::make_unique<Quad>(10, 10, 0xFFFFFF));
        // Ties the blink to the harness's clock, so that h.advance() decides when the caret
        // toggles.
        field->setCaretClock(&h.frameClock());
        auto* raw = h.stage().addChild(std::move(field));
        raw->validate();
        return raw;
    }

    // The point lies inside the default field, halfway down its height.
    void focusByTap() { h.tap(30, 60); }

    HeadlessHarness h;
    TextInput* input = nullptr;
    int changes = 0;
    std::vector<std::string> seen;
};

TEST_F(TextInputTest, TapFocusesAndTapElsewhereOrEnterBlurs)
{
    EXPECT_FALSE(input->hasFocus());
    focusByTap();
    EXPECT_TRUE(input->hasFocus());
    EXPECT_TRUE(h.framework().isTextInputActive());

    h.tap(300, 400); // empty stage
    EXPECT_FALSE(input->hasFocus());
    EXPECT_FALSE(h.framework().isTextInputActive());

    int enters = 0;
    input->addEventListener(TextInput::kEnter, [&enters](Event&) { ++enters; });
    focusByTap();
    // Enter does two things here: it sends kEnter once and it gives up the focus.
    h.pressKey(SDLK_RETURN);
    EXPECT_FALSE(input->hasFocus());
    EXPECT_EQ(enters, 1);

    // Text typed without focus goes nowhere.
    h.typeText("x");
    EXPECT_EQ(input->text(), "");
}

TEST_F(TextInputTest, ChangeOnEveryChangeAndNeverOnANoOp)
{
    focusByTap();
    h.typeText("a");
    h.typeText("b");
    // Puts the caret between a and b, so the next backspace takes the a and leaves the caret at 0.
    h.pressKey(SDLK_LEFT);
    h.pressKey(SDLK_BACKSPACE); // removes 'a'
    h.pressKey(SDLK_BACKSPACE); // caret at 0: nothing
    h.pressKey(SDLK_DELETE);    // removes 'b'
    h.pressKey(SDLK_DELETE);    // nothing left
    h.pressKey(SDLK_RIGHT);
    h.compose("k"); // composition is not text
    h.compose("");
    input->setText("same");
    input->setText("same");
    h.pressKey(SDLK_HOME);
    h.typeText("<");
    h.pressKey(SDLK_END);
    h.typeText(">");
    // Seven entries for the seven real edits. The keys with nothing to act on, the two
    // compositions and the second "same" add none.
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "ab", "b", "", "same", "<same", "<same>"}));
    EXPECT_EQ(changes, 7);
}

TEST_F(TextInputTest, MaskedInputDrawsBulletsAndKeepsTheRealText)
{
    input->setDisplayAsPassword(true);
    input->setText("hunter2");
    h.renderNow();
    EXPECT_EQ(input->text(), "hunter2");
    std::string bullets;
    for (int i = 0; i < 7; ++i) {
        bullets += TextInput::kBullet;
    }
    EXPECT_EQ(input->editorField()->text(), bullets);
    // A composition while masked shows as bullets too.
    focusByTap();
    h.compose(kEmoji);
    input->validate();
    EXPECT_EQ(input->editorField()->text().find("hunter"), std::string::npos);
    // Seven bullets for "hunter2" and one for the composed emoji, at three UTF-8 bytes each: the
    // emoji is masked as one character, not as two units.
    EXPECT_EQ(input->displayedText().size(), 8u * 3u);
}

struct LimitCase {
    const char* name;
    // Counted in UTF-16 units; 0 means no limit, as the pasted_line_ends_removed case shows by
    // keeping all 11 letters.
    std::size_t maxChars;
    std::string before;
    std::string added;
    bool pasted;
    std::string expected;
};

// Takes the parameter interface on its own because TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class TextInputLimitTest : public TextInputTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(TextInputLimitTest, TypedAndPastedTextIsCutBetweenCharacters)
{
    const LimitCase& c = GetParam();
    input->setMaxChars(c.maxChars);
    input->setText(c.before);
    // The tap only focuses: the caret stays after the existing text, so what is added lands at the
    // end.
    focusByTap();
    if (c.pasted) {
        h.paste(c.added);
    } else {
        h.typeText(c.added);
    }
    EXPECT_EQ(input->text(), c.expected);
}

// With a limit of 5, "abcd" leaves one unit, too few for the emoji, which is dropped whole. "abc"
// leaves two, so the emoji fits and the z does not. The 150-unit cases hit the same edge by
// pasting: 149 letters leave one unit.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextInputLimitTest,
    ::testing::Values(LimitCase{"typed_fits", 5, "", "abc", false, "abc"},
                      LimitCase{"typed_cut", 5, "abc", "defg", false, "abcde"},
                      LimitCase{"emoji_not_split", 5, "abcd", kEmoji, false, "abcd"},
                      LimitCase{"emoji_counts_two", 5, "abc", kEmoji + "z", false, "abc" + kEmoji},
                      LimitCase{"pasted_cut", 150, std::string(148, 'x'), "yz!", true, std::string(148, 'x') + "yz"},
                      LimitCase{"pasted_emoji_at_edge", 150, std::string(149, 'x'), kEmoji, true,
                                std::string(149, 'x')},
                      LimitCase{"pasted_line_ends_removed", 0, "", "one\r\ntwo\nthree", true, "onetwothree"},
                      LimitCase{"full_takes_nothing", 3, "abc", "d", false, "abc"}),
    [](const ::testing::TestParamInfo<LimitCase>& p) { return std::string(p.param.name); });

TEST_F(TextInputTest, SetTextAndALowerLimitAreCutToo)
{
    input->setMaxChars(3);
    input->setText("abcdef");
    EXPECT_EQ(input->text(), "abc");
    // Lowering the limit trims the text already there at once, and sends a Change for it.
    input->setMaxChars(2);
    EXPECT_EQ(input->text(), "ab");
    EXPECT_EQ(seen, (std::vector<std::string>{"abc", "ab"}));
}

TEST_F(TextInputTest, MultilineKeepsLineBreaksAndCentresItsText)
{
    auto* message = make(120, true);
    message->setText("one\r\ntwo");
    EXPECT_EQ(message->text(), "one\ntwo");
    message->validate();
    EXPECT_EQ(message->editorField()->hAlign(), HAlign::Center);
    EXPECT_TRUE(message->editorField()->wordWrap());
    EXPECT_EQ(message->editorField()->lines(), (std::vector<std::string>{"one", "two"}));
}

TEST_F(TextInputTest, ImeCompositionShowsAtTheCaretAndCommitInserts)
{
    input->setText("ad");
    focusByTap();
    h.pressKey(SDLK_LEFT);
    h.compose("bc", 2, 0);
    input->validate();
    EXPECT_EQ(input->text(), "ad");
    // The caret stands between a and d, so the composition is shown there while text() still gives
    // "ad".
    EXPECT_EQ(input->displayedText(), "abcd");
    ASSERT_NE(input->compositionUnderline(), nullptr);
    EXPECT_TRUE(input->compositionUnderline()->visible());
    EXPECT_GT(input->compositionUnderline()->width(), 4.0f);
    EXPECT_EQ(changes, 1); // only the setText

    // The typed text acts as the commit: it goes in at the caret and ends the composition.
    h.typeText("BC");
    input->validate();
    EXPECT_EQ(input->text(), "aBCd");
    EXPECT_EQ(input->composition(), "");
    EXPECT_FALSE(input->compositionUnderline()->visible());
    // The caret was at 1 and two characters went in, so it ends at 3.
    EXPECT_EQ(input->caretIndex(), 3u);
    EXPECT_EQ(changes, 2);
}

TEST_F(TextInputTest, CaretBlinksOnVirtualTimeWhileFocused)
{
    EXPECT_FALSE(input->isCaretVisible());
    focusByTap();
    EXPECT_TRUE(input->isCaretVisible());
    h.advance(0.4);
    EXPECT_TRUE(input->isCaretVisible());
    h.advance(0.2); // past 0.5 s: off
    EXPECT_FALSE(input->isCaretVisible());
    // The caret toggles every 0.5 s from the moment of focus. This step reaches 1.1 s, past the
    // toggle at 1.0, and the next reaches 1.6 s, past the one at 1.5.
    h.advance(0.5);
    EXPECT_TRUE(input->isCaretVisible());
    h.advance(0.5);
    EXPECT_FALSE(input->isCaretVisible());
    h.typeText("a"); // typing shows it at once
    EXPECT_TRUE(input->isCaretVisible());
    h.tap(300, 400);
    h.advance(2.0);
    EXPECT_FALSE(input->isCaretVisible());
    // Losing the focus must also cancel the scheduled blink, or the clock would still hold a call
    // for an idle input.
    EXPECT_EQ(h.frameClock().numPendingCalls(), 0u);
}

TEST_F(TextInputTest, WithoutItsOwnClockTheCaretBlinksOnTheStagesLoop)
{
    input->setCaretClock(nullptr);
    focusByTap();
    ASSERT_TRUE(input->isCaretVisible());
    EXPECT_EQ(h.frameClock().numPendingCalls(), 1u) << "the blink waits on the loop's frame clock";
    h.advance(0.6);
    EXPECT_FALSE(input->isCaretVisible());

    // A stage that no loop drives: the caret stays on.
    Stage bare(320, 480);
    auto* loose = bare.addChild(std::make_unique<TextInput>());
    // Focus is set directly, as the harness's taps go to its own stage and not to this one.
    bare.setFocus(loose);
    EXPECT_TRUE(loose->isCaretVisible());
}

TEST_F(TextInputTest, CaretFollowsTheTextAndPromptShowsOnlyWhenEmpty)
{
    input->setPrompt("User name");
    input->validate();
    EXPECT_TRUE(input->isPromptVisible());
    EXPECT_TRUE(input->promptRenderer()->visible());
    focusByTap();
    input->validate();
    // The caret's place in an empty input, used below as the reference for the start of the line.
    const float emptyX = input->caretDisplay()->x();
    h.typeText("Wide text");
    input->validate();
    EXPECT_FALSE(input->promptRenderer()->visible());
    auto* caret = input->caretDisplay();
    EXPECT_GT(caret->x(), emptyX + 40.0f);
    // 180 is the inner width, 200 less 10 of padding on each side, so the text fits without
    // scrolling.
    EXPECT_LT(caret->x(), 180.0f);
    const float endX = caret->x();
    h.pressKey(SDLK_HOME);
    input->validate();
    EXPECT_FLOAT_EQ(caret->x(), emptyX);
    h.pressKey(SDLK_END);
    input->validate();
    EXPECT_FLOAT_EQ(caret->x(), endX);
}

TEST_F(TextInputTest, ALongLineScrollsToKeepTheCaretInView)
{
    focusByTap();
    h.typeText("a line much longer than the input is wide, by far");
    input->validate();
    const float inner = 200.0f - 20.0f;
    // The text field itself is moved left to scroll, so its x goes negative while the caret stays
    // within the inner width.
    EXPECT_LT(input->editorField()->x(), -50.0f);
    EXPECT_GT(input->caretDisplay()->x(), inner - 10.0f);
    // The caret's full width must fit, not just its left edge; 0.01 allows for float rounding.
    EXPECT_LE(input->caretDisplay()->x() + input->caretDisplay()->width(), inner + 0.01f);
    h.pressKey(SDLK_HOME);
    input->validate();
    EXPECT_FLOAT_EQ(input->editorField()->x(), 0.0f);
    // At the start of an unscrolled line the caret sits at the text field's gutter.
    EXPECT_FLOAT_EQ(input->caretDisplay()->x(), TextField::kGutter);
}

TEST_F(TextInputTest, LeavingTheStageWhileFocusedDropsTheFocus)
{
    focusByTap();
    // The returned owner keeps the input alive, so the key, text and time steps below would show
    // up in it if it were still connected.
    auto held = h.stage().removeChild(input);
    EXPECT_EQ(h.stage().focus(), nullptr);
    EXPECT_FALSE(h.framework().isTextInputActive());
    h.typeText("lost");
    h.pressKey(SDLK_BACKSPACE);
    h.advance(1.0);
    EXPECT_EQ(held->text(), "");
}

} // namespace
} // namespace kwibo::platform
