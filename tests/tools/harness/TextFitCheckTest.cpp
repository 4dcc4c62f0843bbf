/*
 * Puts small sets of text fields on a headless stage and pins which of them the text-fit check
 * reports, how a report line reads and which mode an environment variable selects. The stage tests
 * build their fields, step the harness once and only then ask for the clipped texts. The expected
 * results depend on measured glyph widths, so the fixture skips its tests when the app's fonts
 * cannot be registered.
 */
#include "harness/TextFitCheck.h"

#include "harness/HeadlessHarness.h"
#include "platform/controls/Screen.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/TextField.h"
#include "platform/input/TextInput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kwibo::platform {
namespace {

// Adds nothing to its base; it is there so that a report has a class name of its own to show.
class SettingsScreen : public Screen {};

// The check walks what a parent would see: a clipped text counts only
// where it shows.
class TextFitCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!FontRegistry::registerAppFonts(std::string(KWIBO_BINARY_DIR) + "/app")) {
            GTEST_SKIP() << "no app fonts in the build tree";
        }
    }

    // With word wrap off, a long text runs out sideways instead of growing downwards. The default
    // width of 60 is too narrow for the phrases used here.
    static std::unique_ptr<TextField> field(const std::string& text, float width = 60)
    {
        auto f = std::make_unique<TextField>(width, 30, text, FontRegistry::kAppFamily, 16);
        f->setWordWrap(false);
        return f;
    }

    // Keeps the order in which the check found the texts, and the comparison below depends on it.
    std::vector<std::string> clippedTexts()
    {
        std::vector<std::string> out;
        for (const auto& c : TextFitCheck::find(h.stage())) {
            out.push_back(c.text);
        }
        return out;
    }

    HeadlessHarness h;
};

TEST_F(TextFitCheckTest, FindsEveryShownTextThatDoesNotFitAndNoOther)
{
    Stage& stage = h.stage();
    stage.addChild(field("fits", 200));
    stage.addChild(field("clipped on the stage"));
    stage.addChild(field("hidden"))->setVisible(false);
    auto* faded = stage.emplaceChild<DisplayObjectContainer>();
    // The container is faded, not the field, so the check has to take a parent's alpha into
    // account.
    faded->setAlpha(0.0f);
    faded->addChild(field("faded out"));
    // The left edge lies 10 past the right edge of the stage, so no part of the field shows.
    stage.addChild(field("off the stage"))->setX(stage.stageWidth() + 10);
    auto* clipped = stage.emplaceChild<DisplayObjectContainer>();
    clipped->setClipRect(Rectangle{0, 0, 50, 50});
    // The clip ends at 50 and this field starts at 200, so it is out of sight. The next one stays
    // at the top, where its cut text shows.
    clipped->addChild(field("scrolled out of its clip"))->setY(200);
    clipped->addChild(field("inside its clip"));
    // An input scrolls its long text on purpose: one line sideways, several
    // by whole lines to keep the caret's in view. Wrapped lines of a plain
    // field cut at the bottom do not fit.
    auto* oneLine = stage.emplaceChild<TextInput>();
    oneLine->setWidth(60);
    oneLine->setText("a long line typed into a short input");
    auto* lines = stage.emplaceChild<TextInput>();
    lines->setMultiline(true);
    lines->setSize(60, 30);
    lines->setText("several lines typed into a short input");
    auto wrapped = field("several wrapped lines in a short box");
    // With wrapping on, the text no longer overflows sideways; the box height of 30 is what cuts
    // it.
    wrapped->setWordWrap(true);
    stage.addChild(std::move(wrapped));
    h.step();

    EXPECT_EQ(clippedTexts(), (std::vector<std::string>{"clipped on the stage", "inside its clip",
                                                        "several wrapped lines in a short box"}));
}

TEST_F(TextFitCheckTest, NamesTheScreenTheOwnerTheTextAndTheSize)
{
    auto* screen = h.stage().emplaceChild<SettingsScreen>();
    screen->addChild(field("Ustawienia powiadomień"));
    h.step();
    const auto found = TextFitCheck::find(h.stage());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].screen, "SettingsScreen");
    EXPECT_TRUE(found[0].clip.wide);
    const std::string line = TextFitCheck::describe(found[0], "320x480");
    for (const char* part : {"SettingsScreen", "\"Ustawienia powiadomień\"", "320x480", "too wide"}) {
        EXPECT_NE(line.find(part), std::string::npos) << line;
    }
    // A long text is named by its start, never cut inside a character.
    auto long_ = found[0];
    // The 59 x's put the two bytes of ż at positions 60 and 61, so a cut after 60 bytes would
    // split it. The total is 59 + 7 + 5000 = 5066 bytes, as ż, ó and ł take two bytes each and w
    // one.
    long_.text = std::string(59, 'x') + "żółw" + std::string(5000, 'y');
    const std::string shortLine = TextFitCheck::describe(long_, "320x480");
    EXPECT_NE(shortLine.find("xż"), std::string::npos) << shortLine;
    EXPECT_NE(shortLine.find("5066 bytes"), std::string::npos) << shortLine;
}

TEST_F(TextFitCheckTest, TheModeComesFromTheEnvironmentAndDefaultsToFail)
{
    const struct {
        const char* value = nullptr;
        // Empty for a value that names no mode; names are case sensitive, so REPORT is not report.
        std::optional<TextFitCheck::Mode> mode;
    } cases[] = {
        {nullptr, TextFitCheck::Mode::Fail},
        {"fail", TextFitCheck::Mode::Fail},
        {"report", TextFitCheck::Mode::Report},
        {"REPORT", std::nullopt},
        {"warn", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "unset");
        if (c.value != nullptr) {
            // The last argument allows overwriting; without it the value of an earlier row would
            // stay.
            setenv("KWIBO_FIT_CHECK", c.value, 1);
        } else {
            unsetenv("KWIBO_FIT_CHECK");
        }
        EXPECT_EQ(TextFitCheck::modeFromEnvironment(), c.mode);
    }
    // Leaves the variable unset, so later tests in this process do not inherit the last row's
    // value.
    unsetenv("KWIBO_FIT_CHECK");
}

} // namespace
} // namespace kwibo::platform
