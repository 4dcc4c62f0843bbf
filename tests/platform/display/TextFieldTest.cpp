/*
 * Checks how a text field wraps, aligns, measures, clips, shortens and draws its text. Most cases
 * build a field off any stage, change a setting and read back its lines, bounds or clip report.
 * Where a stage takes part, its scale decides how the text is measured and drawn. The counters for
 * layouts and rasterisations let the cases put a limit on the work done without timing it.
 */
#include "DisplayTestSupport.h"

#include "harness/HeadlessHarness.h"
#include "platform/debug/DebugCapture.h"
#include "platform/display/TextField.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace kwibo::platform {
namespace {

class TextFieldTest : public ::testing::Test {
protected:
    // Runs before each test body, so the fonts are registered before a field is built and measured
    // with them.
    void SetUp() override { test::registerTestFonts(); }
};

TEST_F(TextFieldTest, WrapsAtTheFieldWidthAndBreaksLongWords)
{
    TextField t(120, 200, "one two three four five six seven eight", FontRegistry::kAppFamily, 16);
    const auto lines = t.lines();
    // A single line would let the loop below pass without showing anything about wrapping, so the
    // test stops here.
    ASSERT_GT(lines.size(), 1u);
    std::string joined;
    for (const auto& l : lines) {
        EXPECT_FALSE(l.empty());
        EXPECT_NE(l.back(), ' ');
        // Joining with one space per break must give back the input: a break swallows exactly the
        // space it replaces, and no word is lost or repeated.
        joined += (joined.empty() ? "" : " ") + l;
    }
    EXPECT_EQ(joined, "one two three four five six seven eight");
    // The gutter is taken off on both sides, so the room for text is narrower than the field's
    // 120.
    EXPECT_LE(t.textBounds().width, 120.0f - 2 * TextField::kGutter);

    t.setWordWrap(false);
    EXPECT_EQ(t.lines().size(), 1u);

    // With no space to break at, the word has to be split between its letters.
    TextField word(40, 100, "Wrocławskiegoooooo", FontRegistry::kAppFamily, 16);
    EXPECT_GT(word.lines().size(), 1u);
    // The box is wide enough that only the explicit breaks count. "\r\n" is one break: a stray
    // "\r" would show up as "b\r", and counting it twice would add an empty line.
    TextField breaks(300, 100, "a\nb\r\nc", FontRegistry::kAppFamily, 16);
    EXPECT_EQ(breaks.lines(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(TextFieldTest, BoundsFollowAlignmentAndLeading)
{
    TextField t(200, 100, "Zażółć", FontRegistry::kAppFamily, 20);
    t.setHAlign(HAlign::Left);
    t.setVAlign(VAlign::Top);
    // Bounds are in the field's own coordinates, so text at the top left starts one gutter in on
    // both axes.
    const Rectangle topLeft = t.textBounds();
    EXPECT_FLOAT_EQ(topLeft.x, TextField::kGutter);
    EXPECT_FLOAT_EQ(topLeft.y, TextField::kGutter);
    EXPECT_GT(topLeft.width, 30.0f);
    EXPECT_GT(topLeft.height, 15.0f);

    t.setHAlign(HAlign::Right);
    EXPECT_NEAR(t.textBounds().right(), 200.0f - TextField::kGutter, 1.0f);
    t.setHAlign(HAlign::Center);
    t.setVAlign(VAlign::Center);
    const Rectangle mid = t.textBounds();
    // The gutters are equal on opposite sides and cancel out, so the text is centred on the middle
    // of the 200 by 100 box.
    EXPECT_NEAR(mid.x + mid.width / 2, 100.0f, 1.0f);
    EXPECT_NEAR(mid.y + mid.height / 2, 50.0f, 1.0f);
    EXPECT_FLOAT_EQ(mid.width, topLeft.width);

    t.setText("a\nb");
    const float twoLines = t.textBounds().height;
    // Leading goes between lines and not after the last one, so two lines grow by 6 once, not by
    // 12.
    t.setLeading(6);
    EXPECT_NEAR(t.textBounds().height, twoLines + 6, 0.01);

    t.setText("");
    EXPECT_TRUE(t.textBounds().isEmpty());
}

TEST_F(TextFieldTest, MeasuresOffStageAtItsOwnScaleAndOnStageAtTheStages)
{
    TextField t(200, 60, "Zażółć gęślą", FontRegistry::kAppFamily, 16);
    EXPECT_FLOAT_EQ(t.contentScaleFactor(), 1.0f);
    DebugCapture capture;
    // Zero, negative and infinite scales are each refused with one debug line, which makes three
    // lines, and the old scale stays.
    for (float bad : {0.0f, -2.0f, std::numeric_limits<float>::infinity()}) {
        t.setContentScaleFactor(bad);
    }
    EXPECT_FLOAT_EQ(t.contentScaleFactor(), 1.0f);
    EXPECT_EQ(capture.lines().size(), 3u);
    t.setContentScaleFactor(3.0f);
    EXPECT_FLOAT_EQ(t.contentScaleFactor(), 3.0f);
    const Rectangle offStage = t.textBounds();
    EXPECT_GT(offStage.width, 0.0f);

    Stage stage(100, 100);
    // A 300 viewport over a 100 stage gives a scale of 3, the same as the field measured off the
    // stage above, so the two widths can be compared.
    stage.setViewport(Rectangle{0, 0, 300, 300});
    auto* on = stage.addChild(std::make_unique<TextField>(200, 60, "Zażółć gęślą", FontRegistry::kAppFamily, 16));
    // The field's own scale is set to something other than 3 to show that it is ignored while a
    // stage holds it.
    on->setContentScaleFactor(1.0f);
    EXPECT_FLOAT_EQ(on->contentScaleFactor(), 3.0f) << "the stage's scale wins on the stage";
    EXPECT_FLOAT_EQ(on->textBounds().width, offStage.width) << "measured at the scale it is drawn at";
}

TEST_F(TextFieldTest, DrawsPolishTextSharplyAtTheStageScaleAndOnlyRasterisesOnChange)
{
    HeadlessHarness::Options o;
    // At two pixels to the point, 300 by 100 pixels are 150 by 50 points, just the size of the
    // field added below.
    o.pixelWidth = 300;
    o.pixelHeight = 100;
    o.contentScale = 2.0f;
    o.stageColor = 0xFFFFFF;
    HeadlessHarness h(o);
    auto* t = h.stage().emplaceChild<TextField>(150, 50, "ŁÓDŹ żółw", FontRegistry::kAppFamily, 20, 0x000000, true);
    h.step();
    EXPECT_EQ(t->rasterisations(), 1);
    const Rectangle b = t->textBounds();
    // Some dark pixel inside the text bounds, none outside.
    const Bitmap frame = h.lastFrame();
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            // The low byte is blue. Black text on a white stage makes it small, and the threshold
            // of 128 leaves out the faint edge pixels.
            if ((frame.getPixel32(x, y) & 0xFF) < 128) {
                // Pixels are turned into points before the test, so pixel 151 is checked at 75.5.
                // The field sits at the stage's origin, so its own bounds need no offset.
                const bool in = b.contains(x / 2.0f, y / 2.0f);
                (in ? inside : outside)++;
            }
        }
    }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);

    h.advance(1.0);
    t->setColor(0xFF0000); // retinted, not rasterised
    h.advance(1.0);
    EXPECT_EQ(t->rasterisations(), 1);
    t->setText("inny tekst");
    h.step();
    EXPECT_EQ(t->rasterisations(), 2);
}

TEST_F(TextFieldTest, TheClipReportTellsHowATextMissesItsBox)
{
    using Clip = TextField::Clip;
    // Each row gives a text, its box and the report expected for it. The three flags are
    // independent: a broken word is cut but neither wide nor tall, while a last line half out of
    // the box is tall but not cut.
    const struct {
        const char* name;
        std::string text;
        float width;
        float height;
        bool wrap;
        Clip clip;
    } cases[] = {
        {"fits", "Kwibo", 200, 40, true, Clip{}},
        {"blanks may hang past the edge", "Kwibo      ", 60, 40, false, Clip{}},
        {"empty", "", 10, 5, true, Clip{}},
        {"line breaks only", "\n\n", 100, 100, true, Clip{}},
        {"too wide single line", "Kwibo for parents", 60, 40, false, Clip{true, false, true}},
        {"too tall wrapped", "one two three four five six seven eight", 60, 30, true, Clip{false, true, true}},
        // Every line laid out, the last only half inside the box.
        {"cut last line", "one two", 40, 30, true, Clip{false, true, false}},
        {"word wider than the box", "Wrocławskiegoooooo", 60, 200, true, Clip{false, false, true}},
        {"no room at all", "x", 0, 0, true, Clip{true, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextField t(c.width, c.height, c.text, FontRegistry::kAppFamily, 16);
        t.setWordWrap(c.wrap);
        const Clip clip = t.clip();
        EXPECT_EQ(clip.wide, c.clip.wide);
        EXPECT_EQ(clip.tall, c.clip.tall);
        EXPECT_EQ(clip.cut, c.clip.cut);
        // Checked against the expected report's own fits(), so the field's short answer can't
        // drift from the detailed one.
        EXPECT_EQ(t.fits(), c.clip.fits());
    }
}

TEST_F(TextFieldTest, AHugeTextIsLaidOutOnlyAsFarAsItsBoxShows)
{
    std::string words;
    while (words.size() < 2'000'000) {
        words += "Zażółć gęślą jaźń ";
    }
    std::string accents = "a";
    // These 200,000 accents add 400,000 bytes but no width, so a layout that stops only when the
    // line gets too wide would run through them all.
    for (int i = 0; i < 200'000; ++i) {
        accents += "\xCC\x81"; // a combining acute accent: no width of its own
    }
    const struct {
        const char* name;
        std::string text;
        bool wrap;
    } cases[] = {
        {"words", words, true},
        {"one endless word", std::string(2'000'000, 'x'), true},
        {"one line", words, false},
        {"line breaks", std::string(2'000'000, '\n') + "x", true},
        {"zero-width characters", accents, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextField t(200, 100, c.text, FontRegistry::kAppFamily, 16);
        t.setWordWrap(c.wrap);
        const auto lines = t.lines();
        // 100 points hold five lines of 16 points; one more tells the text goes on.
        EXPECT_LE(lines.size(), 7u);
        // The line count alone would miss a single line carrying the whole text, as the unwrapped
        // cases could give, so the bytes are limited too.
        std::size_t bytes = 0;
        for (const auto& line : lines) {
            bytes += line.size();
        }
        EXPECT_LE(bytes, 2'000u);
        // The lines left out must still count: a short result from lines() doesn't mean the text
        // fitted.
        EXPECT_FALSE(t.fits());
        EXPECT_TRUE(t.clip().cut);
    }
}

TEST_F(TextFieldTest, EllipsizeKeepsTheLongestStartThatFitsTheBox)
{
    TextField t(120, 30, "unchanged", FontRegistry::kAppFamily, 16);
    // Text that already fits comes back as it is, with no ellipsis.
    EXPECT_EQ(t.ellipsize("Kwibo"), "Kwibo");
    const std::string cut = t.ellipsize("Zażółć gęślą jaźń i jeszcze więcej słów");
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(cut.rfind("Zażółć", 0), 0u) << cut;
    // The ending is the single ellipsis character, which takes three bytes in UTF-8, not three
    // dots.
    EXPECT_EQ(cut.substr(cut.size() - 3), "\xE2\x80\xA6") << cut;
    // The field lends its box and font for measuring, but its own text must survive the trial
    // layouts.
    EXPECT_EQ(t.text(), "unchanged");
    t.setText(cut);
    EXPECT_TRUE(t.fits()) << cut;

    // However long the text, a few layouts of a box's worth each.
    const int before = t.layouts();
    // The counter runs on over the field's life, so only the difference belongs to this call.
    // Halving 2,000,000 characters down to one takes about 21 steps, well under 40, while trying
    // one length after another would go far past it.
    const std::string huge = t.ellipsize(std::string(2'000'000, 'x'));
    EXPECT_LT(t.layouts() - before, 40);
    EXPECT_LT(huge.size(), 100u);
}

TEST_F(TextFieldTest, UnknownFamiliesFallBackWithOneDebugLine)
{
    // Capturing starts before the first field is built, so a message given during construction is
    // caught as well.
    DebugCapture debug;
    TextField a(100, 40, "x", "NoSuchFontAtAll", 12);
    TextField b(100, 40, "y", "NoSuchFontAtAll", 12);
    EXPECT_FALSE(a.textBounds().isEmpty());
    EXPECT_FALSE(b.textBounds().isEmpty());
    int mentions = 0;
    for (const auto& l : debug.lines()) {
        // The comparison adds 1 for a line naming the family and 0 otherwise. Two fields asking
        // for the same unknown family must share one message.
        mentions += l.find("NoSuchFontAtAll") != std::string::npos;
    }
    EXPECT_EQ(mentions, 1);
    // A font file that can't be opened is reported by the return value.
    EXPECT_FALSE(FontRegistry::registerFont("Missing", false, "/no/such/file.ttf"));
}

} // namespace
} // namespace kwibo::platform
