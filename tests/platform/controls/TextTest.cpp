/*
 * Checks how labels and text renderers measure, wrap and cut text, apply margins and padding, and
 * choose their font and renderer class. Tests set a format and text, validate, then look at the
 * label's size and at the lines its renderer laid out. Changes to text or format take effect at
 * the next validation, so each round of setters is followed by validate() or a harness step. The
 * default renderer factory is shared by the whole process, and the fixture's guard puts it back
 * after each test.
 */
#include "ControlsTestSupport.h"

#include "harness/HeadlessHarness.h"
#include "platform/controls/KitButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextRenderer.h"
#include "platform/debug/DebugCapture.h"
#include "platform/display/TextField.h"
#include "support/ProcessStateGuard.h"

#include <gtest/gtest.h>

#include <limits>

namespace kwibo::platform {
namespace {

class TextTest : public ::testing::Test {
protected:
    // Runs after the members are constructed, so the harness already exists when the fonts are
    // registered.
    void SetUp() override { test::registerControlFonts(); }

    static TextFormat format(float size = 16.0f)
    {
        TextFormat f;
        f.size = size;
        return f;
    }

    // Before the harness; puts back the default renderer factory a test sets.
    kwibo::testing::ProcessStateGuard processState_;
    // Being declared after the guard, it is also destroyed before it, so the settings go back once
    // the harness is gone.
    HeadlessHarness h;
};

TEST_F(TextTest, LabelTextChangeMeasuresAgain)
{
    auto* label = h.stage().emplaceChild<Label>();
    label->setTextFormat(format());
    label->setEmbedFonts(true);
    label->validate();
    // Without text a label measures 0 in both directions; not even the height of one line is kept.
    EXPECT_EQ(label->width(), 0.0f);
    EXPECT_EQ(label->height(), 0.0f);

    label->setText("Hi");
    label->validate();
    const float shortWidth = label->width();
    EXPECT_GT(shortWidth, 0.0f);
    EXPECT_GT(label->height(), 10.0f);

    label->setText("Hi there, how are you today?");
    h.step();
    EXPECT_GT(label->width(), shortWidth * 3);
    // With no width and no word wrap the label grows sideways, so the longer text is still one
    // line.
    EXPECT_EQ(label->textRenderer()->lines().size(), 1u);

    label->setText("");
    label->validate();
    EXPECT_EQ(label->width(), 0.0f);
}

TEST_F(TextTest, WidthWrapsWordsAndLeadingAddsToTheHeight)
{
    auto* label = h.stage().emplaceChild<Label>();
    label->setTextFormat(format());
    label->setEmbedFonts(true);
    label->setText("one two three four five six seven eight");
    label->setWidth(80);
    label->setWordWrap(true);
    label->validate();
    EXPECT_EQ(label->width(), 80.0f);
    const auto lines = label->textRenderer()->lines();
    // Must stop the test on failure: lines.size() - 1 is used below and would wrap round to a huge
    // number if there were no lines.
    ASSERT_GE(lines.size(), 3u);
    const float wrappedHeight = label->height();

    TextFormat spaced = format();
    spaced.leading = 6;
    label->setTextFormat(spaced);
    label->validate();
    // Leading counts between lines and not after the last one: three lines have two gaps, so a
    // leading of 6 adds 12.
    EXPECT_NEAR(label->height(), wrappedHeight + 6.0f * static_cast<float>(lines.size() - 1), 1.0f);

    // Without word wrap the text stays on one line, cut at the width.
    label->setWordWrap(false);
    label->validate();
    EXPECT_EQ(label->textRenderer()->lines().size(), 1u);
    EXPECT_EQ(label->width(), 80.0f);

    // An explicit height wins.
    label->setHeight(12);
    label->validate();
    EXPECT_EQ(label->height(), 12.0f);
}

TEST_F(TextTest, AHugeTextInABoundedLabelIsLaidOutOnlyAsFarAsTheLabelShows)
{
    std::string message;
    while (message.size() < 2'000'000) {
        message += "The server said something very long. ";
    }
    // A set height, or only a largest one: either way the lines below it
    // are never laid out, not even to measure.
    for (const bool explicitHeight : {true, false}) {
        SCOPED_TRACE(explicitHeight ? "explicit height" : "max height");
        auto* label = h.stage().emplaceChild<Label>();
        label->setTextFormat(format());
        label->setEmbedFonts(true);
        label->setWordWrap(true);
        label->setWidth(200);
        if (explicitHeight) {
            label->setHeight(100);
        } else {
            label->setMaxHeight(100);
        }
        label->setText(message);
        label->validate();
        EXPECT_EQ(label->height(), 100.0f);
        // About six lines of size 16 fit in a height of 100. The bound of 20 leaves room for lines
        // laid out in advance, yet is far below what the whole message would need.
        EXPECT_LE(label->textRenderer()->textField()->linesLaidOut(), 20u);
        // Takes the label off the stage, so the second round starts without the first one's text.
        label->removeFromParentAndDispose();
    }
}

TEST_F(TextTest, RendererMarginsPaddingsAndMaxWidth)
{
    TextRenderer plain;
    plain.setTextFormat(format());
    plain.setText("Kwibo");
    plain.validate();
    // The width of the bare text, against which both the margins and the label's padding are
    // compared.
    const float base = plain.width();

    TextFormat margins = format();
    margins.leftMargin = 5;
    margins.rightMargin = 7;
    plain.setTextFormat(margins);
    plain.validate();
    // The margins add 5 + 7 = 12 to the width, and the left one alone moves the text field to 5.
    EXPECT_FLOAT_EQ(plain.width(), base + 12.0f);
    EXPECT_FLOAT_EQ(plain.textField()->x(), 5.0f);

    Label label;
    label.setTextFormat(format());
    label.setText("Kwibo");
    label.setPadding(10);
    label.validate();
    // Padding of 10 on both sides adds 20, and the renderer starts at the left padding.
    EXPECT_FLOAT_EQ(label.width(), base + 20.0f);
    EXPECT_FLOAT_EQ(label.textRenderer()->x(), 10.0f);

    // A wrapping renderer without a width wraps at its max width.
    TextRenderer wrapping;
    wrapping.setTextFormat(format());
    wrapping.setText("one two three four five six");
    wrapping.setWordWrap(true);
    wrapping.setMaxWidth(60);
    wrapping.validate();
    EXPECT_LE(wrapping.width(), 60.0f);
    EXPECT_GT(wrapping.lines().size(), 1u);
}

TEST_F(TextTest, MarkupIsNeverInterpreted)
{
    DebugCapture debug;
    Label label;
    // Asking for HTML leaves the tags and the entity as literal characters and writes a debug line
    // about plain text.
    label.setIsHtml(true);
    label.setText("<b>Anna</b> &amp; <font color='#ff0000'>Piet</font>");
    label.validate();
    const auto lines = label.textRenderer()->lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "<b>Anna</b> &amp; <font color='#ff0000'>Piet</font>");
    EXPECT_TRUE(debug.contains("plain text"));
}

TEST_F(TextTest, EmbedFontsPicksTheFamily)
{
    TextRenderer r;
    TextFormat f = format();
    f.bold = true;
    f.color = 0x123456;
    f.align = HAlign::Right;
    r.setTextFormat(f);
    r.setText("x");
    r.validate();
    // Embedded fonts are off until asked for, so the device family is used first. The switch
    // reaches the text field with the second validate().
    EXPECT_EQ(r.textField()->fontFamily(), TextRenderer::kDeviceFontFamily);
    r.setEmbedFonts(true);
    r.validate();
    EXPECT_EQ(r.textField()->fontFamily(), FontRegistry::kAppFamily);
    EXPECT_TRUE(r.textField()->bold());
    EXPECT_EQ(r.textField()->color(), 0x123456u);
    EXPECT_EQ(r.textField()->hAlign(), HAlign::Right);
}

// Adds no behaviour; its type alone shows which factory made a renderer.
class MarkedRenderer : public TextRenderer {};

TEST_F(TextTest, FactoriesMakeTheRenderers)
{
    // No default set: a plain renderer.
    Label before;
    before.validate();
    const TextRenderer* plain = before.textRenderer();
    ASSERT_NE(plain, nullptr);
    // Compares the exact type, since a dynamic_cast to TextRenderer would also accept a subclass
    // such as MarkedRenderer.
    EXPECT_EQ(typeid(*plain), typeid(TextRenderer));

    TextRenderer::setDefaultFactory([] { return std::make_unique<MarkedRenderer>(); });
    Label label;
    KitButton button;
    label.validate();
    button.validate();
    EXPECT_NE(dynamic_cast<MarkedRenderer*>(label.textRenderer()), nullptr);
    EXPECT_NE(dynamic_cast<MarkedRenderer*>(button.labelRenderer()), nullptr);

    // The control's own factory wins; one making nothing falls back.
    Label own;
    // Makes a plain renderer while the default factory makes marked ones, so the exact type below
    // proves which of the two was used.
    own.setTextRendererFactory([] { return std::make_unique<TextRenderer>(); });
    own.validate();
    const TextRenderer* ownRenderer = own.textRenderer();
    ASSERT_NE(ownRenderer, nullptr);
    EXPECT_EQ(typeid(*ownRenderer), typeid(TextRenderer));

    DebugCapture debug;
    Label broken;
    // Returns a null pointer. The label then takes a renderer from the default factory, hence the
    // marked type, and a debug line tells of it.
    broken.setTextRendererFactory([] { return std::unique_ptr<TextRenderer>(); });
    broken.validate();
    EXPECT_NE(dynamic_cast<MarkedRenderer*>(broken.textRenderer()), nullptr);
    EXPECT_TRUE(debug.contains("made nothing"));
}

} // namespace
} // namespace kwibo::platform
