// The theme mechanism: which controls are styled, when and how often; the
// stage colour, the density scale and textures that are missing.
#include "app/theme/KWTheme.h"

#include "app/model/constants/StoreKeyConstants.h"
#include "app/theme/KWButton.h"
#include "app/theme/KWButtonDialog.h"
#include "app/theme/KWButtonNavigation.h"
#include "app/theme/KWLabel.h"
#include "app/theme/KWTextInput.h"
#include "app/theme/ThemeTestSupport.h"
#include "app/theme/ThemedScreen.h"
#include "app/view/utils/Utils.h"
#include "loopback/TempDirectory.h"
#include "platform/controls/Callout.h"
#include "platform/controls/Check.h"
#include "platform/controls/KitButton.h"
#include "platform/controls/Label.h"
#include "platform/debug/DebugCapture.h"
#include "platform/device/DeviceInfo.h"
#include "platform/input/PickerList.h"
#include "platform/input/PickerListItemRenderer.h"
#include "platform/scrolling/List.h"
#include "platform/scrolling/PageIndicator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kwibo {
namespace {

using platform::Control;
using platform::DisplayObjectContainer;
using testing::textureOf;
using testing::ThemedScreen;

// Counts every initialiser run, by control.
class CountingTheme : public KWTheme {
public:
    using KWTheme::KWTheme;
    // Keyed by address, with names in the order they ran. A second run or the wrong initialiser
    // makes a list longer or different, and a control left alone has no entry at all.
    std::map<const Control*, std::vector<std::string>> runs;

protected:
    void buttonInitializer(KWButton& c) override
    {
        // The qualified call reaches the base version. Without KWTheme:: it would come back to
        // this override and recurse without end. The same holds for the overrides below.
        record(c, "button", [&] { KWTheme::buttonInitializer(c); });
    }
    void buttonDialogInitializer(KWButtonDialog& c) override
    {
        record(c, "dialog", [&] { KWTheme::buttonDialogInitializer(c); });
    }
    void buttonNavigationInitializer(KWButtonNavigation& c) override
    {
        record(c, "navigation", [&] { KWTheme::buttonNavigationInitializer(c); });
    }
    void labelInitializer(KWLabel& c) override
    {
        record(c, "label", [&] { KWTheme::labelInitializer(c); });
    }
    void textInputInitializer(KWTextInput& c) override
    {
        record(c, "textInput", [&] { KWTheme::textInputInitializer(c); });
    }
    void pickerListInitializer(platform::List& c) override
    {
        record(c, "pickerList", [&] { KWTheme::pickerListInitializer(c); });
    }
    void pickerListButtonInitializer(platform::KitButton& c) override
    {
        record(c, "pickerButton", [&] { KWTheme::pickerListButtonInitializer(c); });
    }
    void checkInitializer(platform::Check& c) override
    {
        record(c, "check", [&] { KWTheme::checkInitializer(c); });
    }
    void pageIndicatorInitializer(platform::PageIndicator& c) override
    {
        record(c, "pageIndicator", [&] { KWTheme::pageIndicatorInitializer(c); });
    }

private:
    // Notes the run and then does the real styling, so controls under this theme look as they
    // would under KWTheme and a run counts even if its styling throws.
    template <typename F> void record(const Control& control, const char* name, F&& style)
    {
        runs[&control].push_back(name);
        style();
    }
};

// Subclasses of styled classes, which the theme must leave alone.
class OwnButton : public KWButton {};
// These add no members, so the exact type is the one difference the theme can act on.
class OwnLabel : public KWLabel {};
class OwnTextInput : public KWTextInput {};
class OwnCheck : public platform::Check {};
class OwnIndicator : public platform::PageIndicator {};

// Options for a screen whose theme the test builds itself, at the moment it chooses and with the
// class it needs.
ThemedScreen::Options noTheme()
{
    ThemedScreen::Options o;
    o.theme = false;
    return o;
}

TEST(KWThemeTest, EveryThemedClassGetsExactlyItsOwnInitialiserOnce)
{
    ThemedScreen screen(noTheme());
    // Built while the stage is still empty, because controls already there would not be styled.
    auto& theme = screen.makeTheme<CountingTheme>();

    // Inside a container added afterwards, as screens add their controls.
    auto holder = std::make_unique<DisplayObjectContainer>();
    // The holder is not on the stage yet, so nothing is styled while it is being filled. Adding
    // the holder has to reach the controls inside it.
    auto* button = holder->emplaceChild<KWButton>();
    auto* dialog = holder->emplaceChild<KWButtonDialog>();
    auto* navigation = holder->emplaceChild<KWButtonNavigation>();
    auto* label = holder->emplaceChild<KWLabel>();
    auto* input = holder->emplaceChild<KWTextInput>();
    auto* check = holder->emplaceChild<platform::Check>();
    auto* indicator = holder->emplaceChild<platform::PageIndicator>();
    auto* picker = holder->emplaceChild<platform::PickerList>();
    picker->setItems({{{"text", "one"}}, {{"text", "two"}}});
    // The stage takes ownership; the returned pointer is kept for moving the holder about later.
    auto* container = screen.stage().addChild(std::move(holder));

    // The picker list itself has no entry: what gets styled is its button now and its pop-up list
    // later.
    const std::map<const Control*, std::vector<std::string>> expected = {
        {button, {"button"}},           {dialog, {"dialog"}},
        {navigation, {"navigation"}},   {label, {"label"}},
        {input, {"textInput"}},         {check, {"check"}},
        {indicator, {"pageIndicator"}}, {&picker->button(), {"pickerButton"}},
    };
    // Whole maps are compared, so an unexpected control fails the test just as a missing one does.
    EXPECT_EQ(theme.runs, expected);

    // The pop-up list enters the display tree when it first opens.
    picker->openList();
    picker->closeList();
    // The second opening must not add a second run for the same list.
    picker->openList();
    picker->closeList();
    auto withList = expected;
    withList[&picker->list()] = {"pickerList"};
    EXPECT_EQ(theme.runs, withList);

    // Removed and added again: not styled a second time.
    auto taken = container->removeChild(button);
    container->addChild(std::move(taken));
    // The same again with the whole holder, which takes the controls inside it off the stage and
    // back.
    auto again = screen.stage().removeChild(container);
    screen.stage().addChild(std::move(again));
    EXPECT_EQ(theme.runs, withList);
}

TEST(KWThemeTest, SubclassesAndPlainKitControlsGetNothing)
{
    ThemedScreen screen(noTheme());
    auto& theme = screen.makeTheme<CountingTheme>();
    auto* ownButton = screen.stage().emplaceChild<OwnButton>();
    ownButton->setLabel("own");
    auto* ownLabel = screen.stage().emplaceChild<OwnLabel>();
    auto* ownInput = screen.stage().emplaceChild<OwnTextInput>();
    auto* ownCheck = screen.stage().emplaceChild<OwnCheck>();
    auto* ownIndicator = screen.stage().emplaceChild<OwnIndicator>();
    auto* kitButton = screen.stage().emplaceChild<platform::KitButton>();
    auto* kitLabel = screen.stage().emplaceChild<platform::Label>();
    // A plain list, without the picker's style name.
    auto* kitList = screen.stage().emplaceChild<platform::List>();
    // Checked before any validate(), because initialisers run when a control is added and not when
    // it is validated.
    EXPECT_TRUE(theme.runs.empty());

    for (Control* c :
         std::vector<Control*>{ownButton, ownLabel, ownInput, ownCheck, ownIndicator, kitButton, kitLabel, kitList}) {
        // isStyled() tells that the theme has dealt with the control, not that it gave it a look.
        EXPECT_TRUE(c->isStyled()) << "seen, and left alone";
        // Skins are looked at after validation, as in the other tests; a null skin on a control
        // that had not been validated would prove little.
        c->validate();
    }
    EXPECT_EQ(ownButton->currentSkin(), nullptr);
    // For comparison, a light blue KWButton styled by the theme gets a minimum width of 80.
    EXPECT_EQ(ownButton->minWidth(), 0.0f);
    EXPECT_EQ(ownButton->labelFormat(), platform::TextFormat{});
    EXPECT_EQ(ownLabel->textFormat(), platform::TextFormat{});
    EXPECT_EQ(ownInput->backgroundSkin(), nullptr);
    EXPECT_EQ(ownCheck->currentSkin(), nullptr);
    EXPECT_EQ(kitButton->currentSkin(), nullptr);
}

TEST(KWThemeTest, OnlyControlsAddedAfterTheThemeExistsAreStyled)
{
    ThemedScreen screen(noTheme());
    // On the stage before the theme exists. The theme does not go back over controls it finds
    // there.
    auto* early = screen.stage().emplaceChild<KWButton>();
    screen.makeTheme();
    auto* late = screen.stage().emplaceChild<KWButton>();
    early->validate();
    late->validate();
    EXPECT_EQ(early->currentSkin(), nullptr);
    EXPECT_NE(late->currentSkin(), nullptr);
}

TEST(KWThemeTest, PropertiesAreReadWhenTheControlIsStyled)
{
    ThemedScreen screen({});
    // emplaceChild adds the control at once, so it is styled here with its constructor values. A
    // property meant to reach the theme has to be set before the control is added, as the
    // missing-texture test does with its light blue buttons.
    auto* button = screen.stage().emplaceChild<KWButton>();
    auto* label = screen.stage().emplaceChild<KWLabel>(16, "center", 0x123456);
    auto* input = screen.stage().emplaceChild<KWTextInput>();
    // Later changes restyle nothing.
    button->setColorString(KWButton::COLOR_NONE);
    button->setLabelColor(0x000000);
    label->setSize(40);
    label->setColor(0xFF0000);
    input->setTwoLine(true);
    button->validate();
    ASSERT_NE(button->currentSkin(), nullptr);
    // The default dark blue stays, although the colour was changed to none after styling.
    EXPECT_EQ(textureOf(button->currentSkin()), screen.assets().getTexture("button_background_dark_blue").get());
    EXPECT_EQ(button->labelFormat().color, 0xFFFFFFu);
    EXPECT_EQ(label->textFormat().size, 16.0f);
    EXPECT_EQ(label->textFormat().color, 0x123456u);
    EXPECT_FALSE(input->isMultiline());
}

TEST(KWThemeTest, SetsTheStageColourNowOrWhenTheRootReachesTheStage)
{
    {
        // The inner block closes the first screen before the second is made, since a screen puts
        // process-wide state back when it is destroyed.
        ThemedScreen screen({});
        EXPECT_EQ(screen.stage().color(), KWTheme::BACKGROUND_COLOR);
    }
    ThemedScreen screen(noTheme());
    screen.stage().setColor(0x000000);
    auto owned = std::make_unique<DisplayObjectContainer>();
    // Declared after the screen, so it is destroyed first, while the assets and the store it was
    // given still exist.
    KWTheme theme(*owned, screen.assets(), screen.harness().runtime().store());
    EXPECT_EQ(screen.stage().color(), 0x000000u) << "not on the stage yet";
    // The move passes on ownership but leaves the container at its address, so the reference given
    // to the theme stays valid.
    screen.stage().addChild(std::move(owned));
    EXPECT_EQ(screen.stage().color(), KWTheme::BACKGROUND_COLOR);
}

TEST(KWThemeTest, CalloutPaddingFollowsTheDensity)
{
    struct Row {
        double dpi;
        bool tablet;
        bool scaleToDPI;
        int originalDPI;
        double scale;
    };
    // The scale is the screen density divided by a reference: 326 for phones, 264 for tablets, or
    // the device's own density when scaleToDPI is off, which gives 1. It may exceed 1, as 326 /
    // 264 is about 1.23. The lower limit does apply: 50 / 326 is about 0.15 and is raised to 0.25.
    const std::vector<Row> rows = {
        {326, false, true, 326, 1.0},
        {264, true, true, 264, 1.0},
        {160, false, true, 326, 160.0 / 326.0},
        {326, true, true, 264, 326.0 / 264.0},
        // Never below a quarter: 4 points.
        {50, false, true, 326, 0.25},
        // The device's own density as the reference.
        {160, false, false, 160, 1.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.dpi) + (row.tablet ? " dpi tablet" : " dpi phone") +
                     (row.scaleToDPI ? "" : ", own density"));
        ThemedScreen::Options o = noTheme();
        o.scaleToDPI = row.scaleToDPI;
        ThemedScreen screen(o);
        // Density and tablet flag have to be in place before makeTheme(), because the theme works
        // out its reference and scale from them. That is why the screen starts without a theme.
        ASSERT_TRUE(platform::DeviceInfo::setScreenDpi(row.dpi));
        platform::DeviceInfo::setTablet(row.tablet);
        auto& theme = screen.makeTheme();
        EXPECT_EQ(theme.originalDPI(), row.originalDPI);
        EXPECT_DOUBLE_EQ(theme.scale(), row.scale);
        // The unscaled padding is 16 points on each side.
        const float padding = static_cast<float>(16.0 * row.scale);
        // The callout gets its padding when the picker list is added under the theme, so no
        // opening is needed.
        auto* picker = screen.stage().emplaceChild<platform::PickerList>();
        const platform::Insets& stagePadding = picker->callout().stagePadding();
        EXPECT_FLOAT_EQ(stagePadding.top, padding);
        EXPECT_FLOAT_EQ(stagePadding.right, padding);
        EXPECT_FLOAT_EQ(stagePadding.bottom, padding);
        EXPECT_FLOAT_EQ(stagePadding.left, padding);
    }
    // The third row worked out: 160 / 326 is about 0.491, and 16 times that is about 7.85 points.
    EXPECT_NEAR(16.0 * 160.0 / 326.0, 7.85, 0.01);
}

TEST(KWThemeTest, ChecksTakeTheMarketStoredWhenTheyAreStyled)
{
    for (const char* market : {"nl", "us", "pl"}) {
        SCOPED_TRACE(market);
        ThemedScreen::Options o;
        o.market = market;
        // A new screen for each market, because the constructor writes the market to the store
        // before it builds the theme.
        ThemedScreen screen(o);
        auto* check = screen.stage().emplaceChild<platform::Check>();
        check->validate();
        EXPECT_EQ(textureOf(check->currentSkin()),
                  screen.assets().getTexture(std::string("check_off_") + market).get());
        // Selecting switches to the on texture of the same market.
        check->setSelected(true);
        check->validate();
        EXPECT_EQ(textureOf(check->currentSkin()), screen.assets().getTexture(std::string("check_on_") + market).get());
    }

    // Default options store "us", which is the market the first check gets.
    ThemedScreen screen({});
    auto* before = screen.stage().emplaceChild<platform::Check>();
    // The market changes between two checks under one theme. The theme has to read the store each
    // time it styles a check, and the check already styled keeps its old market.
    Utils::saveEncryptedString(screen.harness().runtime().store(), StoreKeyConstants::COUNTRY, "pl");
    auto* after = screen.stage().emplaceChild<platform::Check>();
    before->validate();
    after->validate();
    EXPECT_EQ(textureOf(before->currentSkin()), screen.assets().getTexture("check_off_us").get());
    EXPECT_EQ(textureOf(after->currentSkin()), screen.assets().getTexture("check_off_pl").get());
}

// A copy of the theme's folders lacking some textures.
class MissingTextureTest : public ::testing::Test {
protected:
    // Works on a copy in a temporary folder, because deleting textures from the application
    // directory would break the other tests.
    void SetUp() override
    {
        namespace fs = std::filesystem;
        const fs::path from = platform::Directories::applicationDirectory() / "assets/general/theme";
        // The parent folder has to exist first; the recursive copy then creates the theme folder
        // itself.
        fs::create_directories(_app / "assets/general");
        fs::copy(from, _app / "assets/general/theme", fs::copy_options::recursive);
        // The textures go from all three scale folders, so they are missing whichever of these the
        // screen's content scale selects.
        for (const char* scale : {"1x", "1.5x", "2x"}) {
            for (const char* name : {"button_background_light_blue", "button_nav_back", "check_on_us",
                                     "indicator_selected", "text_input_background"}) {
                fs::remove(_app / "assets/general/theme" / scale / (std::string(name) + ".png"));
            }
        }
    }
    const loopback::TempDirectory _temp;
    // Declared after _temp because members are initialised in order of declaration and this one
    // takes its path from _temp.
    const std::filesystem::path _app = _temp.path();
};

TEST_F(MissingTextureTest, ControlsAreStyledWithoutItAndOneLineNamesIt)
{
    ThemedScreen::Options o = noTheme();
    o.applicationDirectory = _app.string();
    ThemedScreen screen(o);
    // Starts after the screen has loaded its assets, so the lines counted below come from the
    // theme and the controls, not from loading.
    platform::DebugCapture debug;
    screen.makeTheme();

    std::vector<KWButton*> light;
    // Three buttons ask for the same missing texture, as two checks do below, so a line for each
    // control would show up in the count.
    for (int i = 0; i < 3; ++i) {
        auto b = std::make_unique<KWButton>();
        // The colour is set before the button is added, since the theme reads it at that moment.
        b->setColorString(KWButton::COLOR_LIGHT_BLUE);
        b->setLabel("Light");
        light.push_back(screen.stage().addChild(std::move(b)));
    }
    auto* back = screen.stage().emplaceChild<KWButtonNavigation>();
    auto* input = screen.stage().emplaceChild<KWTextInput>();
    auto* check = screen.stage().emplaceChild<platform::Check>();
    auto* otherCheck = screen.stage().emplaceChild<platform::Check>();
    auto* indicator = screen.stage().emplaceChild<platform::PageIndicator>();
    indicator->setPageCount(3);
    // Rendering brings the controls up to date, so missing textures have been asked for before the
    // lines are counted.
    screen.harness().renderNow();

    for (const char* name : {"button_background_light_blue", "button_nav_back", "check_on_us", "indicator_selected",
                             "text_input_background"}) {
        int lines = 0;
        for (const auto& line : debug.lines()) {
            // The name is searched for with its quotes. Otherwise a line about
            // "button_nav_back_background" would also count for "button_nav_back".
            lines += line.find(std::string("\"") + name + "\"") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(lines, 1) << name;
    }
    // Styled all the same, only without the missing pieces.
    for (auto* b : light) {
        EXPECT_EQ(b->minWidth(), 80.0f);
        EXPECT_TRUE(b->labelFormat().bold);
        // With its texture missing, the normal state has no skin at all, not one borrowed from
        // another state.
        EXPECT_EQ(b->currentSkin(), nullptr);
        b->setSelected(true);
        b->validate();
        EXPECT_EQ(textureOf(b->currentSkin()),
                  screen.assets().getTexture("button_background_light_blue_selected").get())
            << "the pressed texture is there";
    }
    // A missing icon does not cost the button its background, which is a texture of its own.
    EXPECT_EQ(back->icon(), nullptr);
    EXPECT_EQ(textureOf(back->currentSkin()), screen.assets().getTexture("button_nav_back_background").get());
    EXPECT_EQ(input->backgroundSkin(), nullptr);
    // The text format is applied even though the background is missing.
    EXPECT_EQ(input->textFormat().font, KWTheme::FONT);
    EXPECT_NE(check->currentSkin(), nullptr);
    check->setSelected(true);
    otherCheck->setSelected(true);
    // Both checks now need the on texture that is missing.
    screen.harness().renderNow();
    EXPECT_EQ(textureOf(check->currentSkin()), screen.assets().getTexture("check_off_us").get())
        << "a selected check without its on skin falls back to the off one";
    // A symbol is made for each of the 3 pages, including the selected one whose texture is
    // missing.
    ASSERT_EQ(indicator->symbols().size(), 3u);
}

} // namespace
} // namespace kwibo
