// What each initialiser gives its control: skins by state, text formats,
// paddings and sizes, measured on three screens against the design values.
#include "app/theme/KWTheme.h"

#include "app/model/constants/LayoutConstants.h"
#include "app/theme/KWButton.h"
#include "app/theme/KWButtonDialog.h"
#include "app/theme/KWButtonNavigation.h"
#include "app/theme/KWLabel.h"
#include "app/theme/KWTextInput.h"
#include "app/theme/ThemeTestSupport.h"
#include "app/theme/ThemedScreen.h"
#include "platform/controls/TextRenderer.h"
#include "platform/display/Image.h"
#include "platform/input/PickerList.h"
#include "platform/input/PickerListItemRenderer.h"
#include "platform/scrolling/PageIndicator.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kwibo {
namespace {

using platform::HAlign;
using platform::KitButton;
using platform::TextFormat;
using platform::VAlign;
using testing::textureOf;
using testing::ThemedScreen;

// Each test gets a themed screen of its own. Controls are configured, added to the stage and
// validated, and the look the theme gave them is read back. Skins are compared by texture address,
// so a check tells which named asset is shown and not merely that there is one.
class KWThemeStylesTest : public ::testing::Test {
protected:
    // The raw pointer serves for comparing only; the asset store keeps the texture.
    const platform::Texture* named(const std::string& name) { return screen.assets().getTexture(name).get(); }

    // Adds a control the owner configured first, as owners do.
    template <typename T> T* add(std::unique_ptr<T> control, float x = 10, float y = 10)
    {
        control->setPosition(x, y);
        // The stage takes ownership. The returned pointer is good until the control is removed and
        // disposed.
        T* added = screen.stage().addChild(std::move(control));
        // Skins, formats and sizes are settled by validation; reading them earlier could show the
        // state before the theme's values were applied.
        added->validate();
        return added;
    }

    // The texture a button shows while pressed, then after release.
    std::pair<const platform::Texture*, const platform::Texture*> pressAndRelease(KitButton& button)
    {
        // The harness takes stage positions, so the middle is converted first. A button of 80 x 40
        // placed directly on the stage at (10, 10) is touched at (50, 30).
        const platform::Point middle =
            button.localToGlobal({button.actualWidth() / 2.0f, button.actualHeight() / 2.0f});
        screen.harness().touchBegan(1, middle.x, middle.y);
        // The touch changes the button's state, and validating brings its skin in line with it.
        // The same is needed after the release.
        button.validate();
        const platform::Texture* pressed = textureOf(button.currentSkin());
        // The finger lifts 500 points away both ways, outside the button, so what is seen is the
        // return from the pressed look and not the effect of a tap.
        screen.harness().touchEnded(1, middle.x + 500, middle.y + 500);
        button.validate();
        return {pressed, textureOf(button.currentSkin())};
    }

    ThemedScreen screen{{}};
};

TEST_F(KWThemeStylesTest, ButtonSkinsByColourString)
{
    struct Row {
        std::optional<std::string> colorString;
        const char* normal;
        const char* pressed;
    };
    // An unset colour, an unknown one such as "purple" and the empty text all end in dark blue.
    // Only "none" gives no skin at all, shown here by null names.
    const std::vector<Row> rows = {
        {std::nullopt, "button_background_dark_blue", "button_background_dark_blue_selected"},
        {"dark_blue", "button_background_dark_blue", "button_background_dark_blue_selected"},
        {"purple", "button_background_dark_blue", "button_background_dark_blue_selected"},
        {"", "button_background_dark_blue", "button_background_dark_blue_selected"},
        {"light_blue", "button_background_light_blue", "button_background_light_blue_selected"},
        {"none", nullptr, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.colorString.value_or("unset"));
        auto made = std::make_unique<KWButton>();
        // With no value the setter is not called, so the row tests the control's own default
        // rather than an empty text.
        if (row.colorString) {
            made->setColorString(*row.colorString);
        }
        made->setLabel("Log in");
        auto* button = add(std::move(made));
        const platform::Texture* normal = row.normal ? named(row.normal) : nullptr;
        const platform::Texture* pressed = row.pressed ? named(row.pressed) : nullptr;
        EXPECT_EQ(textureOf(button->currentSkin()), normal);
        const auto [down, up] = pressAndRelease(*button);
        EXPECT_EQ(down, pressed);
        EXPECT_EQ(up, normal);
        // Selected, it shows the pressed look in every state.
        button->setSelected(true);
        button->validate();
        EXPECT_EQ(textureOf(button->currentSkin()), pressed);

        // Every variant keeps its bold white label, "none" too.
        const TextFormat& f = button->labelFormat();
        EXPECT_EQ(f.font, KWTheme::FONT);
        EXPECT_TRUE(f.bold);
        EXPECT_EQ(f.color, 0xFFFFFFu);
        EXPECT_TRUE(button->labelEmbedFonts());
        EXPECT_EQ(button->horizontalAlign(), HAlign::Center);
        ASSERT_NE(button->labelRenderer(), nullptr);
        EXPECT_TRUE(button->labelRenderer()->visible());
        // The next row's button is placed and touched at the same spot, so this one is taken away
        // first. The pointer must not be used after this.
        button->removeFromParentAndDispose();
    }
}

TEST_F(KWThemeStylesTest, DialogButtonsHaveOneTextureByTypeAndNoSizes)
{
    struct Row {
        std::optional<std::string> type;
        const char* texture;
    };
    // The default and the fallback differ: a button whose type was never set is a left one, while
    // an unknown type or the empty text gives the centre texture.
    const std::vector<Row> rows = {
        {std::nullopt, "button_dialog_left"}, {"left", "button_dialog_left"},     {"right", "button_dialog_right"},
        {"center", "button_dialog_center"},   {"middle", "button_dialog_center"}, {"", "button_dialog_center"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type.value_or("default"));
        auto made = std::make_unique<KWButtonDialog>();
        if (row.type) {
            made->setType(*row.type);
        }
        // As the dialogs set it; the dialog button does not read it.
        made->setColorString(KWButton::COLOR_NONE);
        // Unlike the colour string, the label colour is read, and it shows up in the format
        // checked below.
        made->setLabelColor(0x3C686B);
        made->setLabel("cancel");
        auto* button = add(std::move(made));
        EXPECT_EQ(textureOf(button->currentSkin()), named(row.texture));
        const auto [down, up] = pressAndRelease(*button);
        EXPECT_EQ(down, named(row.texture)) << "no pressed look";
        EXPECT_EQ(up, named(row.texture));
        EXPECT_EQ(button->labelFormat().color, 0x3C686Bu);
        EXPECT_TRUE(button->labelFormat().bold);
        // Nothing of the plain button's initialiser.
        EXPECT_EQ(button->minWidth(), 0.0f);
        EXPECT_EQ(button->minHeight(), 0.0f);
        EXPECT_EQ(button->paddingLeft(), 0.0f);
        // With no minimum size and no padding from the theme, the size the owner sets is the size
        // it gets.
        button->setSize(120, 41);
        button->validate();
        EXPECT_EQ(button->actualWidth(), 120.0f);
        EXPECT_EQ(button->actualHeight(), 41.0f);
        button->removeFromParentAndDispose();
    }
}

TEST_F(KWThemeStylesTest, NavigationButtonsHaveBackgroundAndIconByType)
{
    struct Row {
        std::optional<std::string> type;
        const char* background;
        const char* icon;
    };
    // Back is the default. "close" has neither background nor icon, so such a button shows nothing
    // of its own from the theme.
    const std::vector<Row> rows = {
        {std::nullopt, "button_nav_back_background", "button_nav_back"},
        {"back", "button_nav_back_background", "button_nav_back"},
        {"side_menu", "button_nav_side_menu_background", "button_nav_side_menu"},
        {"close", nullptr, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type.value_or("default"));
        auto made = std::make_unique<KWButtonNavigation>();
        if (row.type) {
            made->setType(*row.type);
        }
        auto* button = add(std::move(made));
        // The owner gives the size, as the theme sets none; the zero minimum width below belongs
        // to the same rule.
        button->setSize(static_cast<float>(LayoutConstants::navBarSize()),
                        static_cast<float>(LayoutConstants::navBarSize()));
        button->validate();
        EXPECT_EQ(textureOf(button->currentSkin()), row.background ? named(row.background) : nullptr);
        EXPECT_EQ(textureOf(button->icon()), row.icon ? named(row.icon) : nullptr);
        const auto [down, up] = pressAndRelease(*button);
        // The two looks are compared with each other, which also covers "close", where both are
        // null.
        EXPECT_EQ(down, up) << "no pressed look";
        // Equal to a default-made format: the theme leaves the label of a navigation button
        // untouched.
        EXPECT_EQ(button->labelFormat(), TextFormat{});
        EXPECT_EQ(button->minWidth(), 0.0f);
        button->removeFromParentAndDispose();
    }
}

TEST_F(KWThemeStylesTest, LabelFormatsComeFromTheLabelsProperties)
{
    struct Row {
        // Owning the label makes a row move-only. That is why the rows are pushed one by one: a
        // braced list would have to copy them.
        std::unique_ptr<KWLabel> label;
        float size;
        std::uint32_t color;
        float leading;
        HAlign align;
    };
    std::vector<Row> rows;
    // A label made without arguments is 20 points, black, left-aligned, with a leading of 6. The
    // rows below replace these values one after another, in the order size, alignment, colour,
    // leading.
    rows.push_back({std::make_unique<KWLabel>(), 20, 0x000000, 6, HAlign::Left});
    rows.push_back({std::make_unique<KWLabel>(16, "center", 0x6E6E6E, 4), 16, 0x6E6E6E, 4, HAlign::Center});
    rows.push_back({std::make_unique<KWLabel>(36, "right", 0xFFFFFF), 36, 0xFFFFFF, 6, HAlign::Right});
    // "justify" is not among the alignments the theme knows here and ends as left.
    rows.push_back({std::make_unique<KWLabel>(12, "justify"), 12, 0x000000, 6, HAlign::Left});
    for (auto& row : rows) {
        SCOPED_TRACE(row.size);
        row.label->setText("Zażółć gęślą jaźń");
        // The label moves to the stage and row.label is null from here on, so the checks go
        // through the returned pointer. The expected values in the row are still valid.
        auto* label = add(std::move(row.label));
        const TextFormat& f = label->textFormat();
        EXPECT_EQ(f.font, KWTheme::FONT);
        EXPECT_EQ(f.size, row.size) << "used as it is, never scaled by the theme";
        EXPECT_EQ(f.color, row.color);
        EXPECT_EQ(f.leading, row.leading);
        EXPECT_EQ(f.align, row.align);
        EXPECT_FALSE(f.bold);
        EXPECT_TRUE(label->embedFonts());
        EXPECT_TRUE(label->wordWrap());
    }

    // The HTML flag is kept, and the text still shows as plain text.
    auto made = std::make_unique<KWLabel>(20, "left", 0, 6, true);
    made->setText("<b>bold</b>");
    auto* html = add(std::move(made));
    EXPECT_TRUE(html->isHtml());
    ASSERT_NE(html->textRenderer(), nullptr);
    EXPECT_EQ(html->textRenderer()->lines(), std::vector<std::string>{"<b>bold</b>"});
}

TEST_F(KWThemeStylesTest, TextInputsOneLineAndTwoLine)
{
    for (bool twoLine : {false, true}) {
        SCOPED_TRACE(twoLine ? "two lines" : "one line");
        auto made = std::make_unique<KWTextInput>();
        // Set before the input reaches the stage, as the theme's choice between one and two lines
        // depends on it.
        made->setTwoLine(twoLine);
        made->setPrompt("Username");
        made->setWidth(260);
        auto* input = add(std::move(made));
        EXPECT_EQ(input->isMultiline(), twoLine);
        EXPECT_EQ(input->textFormat().font, KWTheme::FONT);
        // Compared with a default-made format instead of a fixed number, so the check follows the
        // kit's default. Just the prompt gets a colour from the theme.
        EXPECT_EQ(input->textFormat().color, TextFormat{}.color) << "the kit's colour for typed text";
        const TextFormat& prompt = input->promptFormat();
        EXPECT_EQ(prompt.font, KWTheme::FONT);
        EXPECT_EQ(prompt.color, 0x6E6E6Eu);
        EXPECT_FALSE(prompt.bold);
        ASSERT_NE(input->promptRenderer(), nullptr);
        EXPECT_TRUE(input->isPromptVisible());
        EXPECT_EQ(textureOf(input->backgroundSkin()), named("text_input_background"));
        // The same background while focused and typing.
        input->setFocus();
        screen.harness().typeText("anna");
        input->validate();
        EXPECT_EQ(textureOf(input->backgroundSkin()), named("text_input_background"));
        // Focus is given up before the input is disposed, so that the next round starts with
        // nothing focused.
        input->clearFocus();
        input->removeFromParentAndDispose();
    }
}

TEST_F(KWThemeStylesTest, PickerListButtonAndRowsByStyleName)
{
    auto made = std::make_unique<platform::PickerList>();
    // The items carry their text under "reward", so both the button and the rows must look there
    // for their labels.
    made->setLabelField("reward");
    made->setItems({{{"reward", "Choose encouragement/reward"}},
                    {{"reward", "I'm proud of you!"}},
                    {{"reward", "Keep on going!"}}});
    made->setWidth(274);
    auto* picker = add(std::move(made));

    KitButton& button = picker->button();
    button.validate();
    EXPECT_EQ(textureOf(button.currentSkin()), named("picker_list_background"));
    EXPECT_EQ(textureOf(button.icon()), named("picker_list_icon"));
    const TextFormat& f = button.labelFormat();
    EXPECT_EQ(f.font, KWTheme::FONT);
    EXPECT_EQ(f.color, 0x808080u);
    EXPECT_TRUE(f.bold);
    EXPECT_EQ(f.align, HAlign::Left);
    EXPECT_TRUE(button.labelWordWrap());
    EXPECT_TRUE(button.labelEmbedFonts());
    EXPECT_EQ(button.labelWidth(), 240.0f);
    EXPECT_EQ(button.iconGap(), 14.0f);
    EXPECT_EQ(button.iconOffsetX(), 8.0f);
    EXPECT_EQ(button.horizontalAlign(), HAlign::Left);
    EXPECT_EQ(button.verticalAlign(), VAlign::Center);
    EXPECT_EQ(button.maxWidth(), static_cast<float>(Constants::stageWidth()));
    // No index was set, so the first item is the selected one and its text is on the button.
    EXPECT_EQ(button.label(), "Choose encouragement/reward");

    // The rows are read from the open list, so it has to be opened first.
    picker->openList();
    ASSERT_TRUE(picker->isOpen());
    const auto& rows = picker->list().activeRenderers();
    ASSERT_EQ(rows.size(), 3u);
    // Collects the address of each row's skin. insert() reports false for one already present, so
    // the check in the loop fails as soon as two rows share an image, even though their texture is
    // the same.
    std::set<const platform::DisplayObject*> skins;
    for (const auto& [index, renderer] : rows) {
        SCOPED_TRACE(index);
        auto* row = dynamic_cast<platform::PickerListItemRenderer*>(renderer);
        ASSERT_NE(row, nullptr) << "the picker's own row kind, with its label field";
        KitButton& item = row->button();
        item.validate();
        EXPECT_EQ(item.label(), picker->itemLabel(index));
        // The selected row (0) looks like the others unless pressed.
        EXPECT_EQ(textureOf(item.currentSkin()), named("dropdown_button_background"));
        // The release falls outside the row, so the press does not pick an item while the loop is
        // still walking the renderers.
        const auto [down, up] = pressAndRelease(item);
        EXPECT_EQ(down, named("dropdown_button_background_selected"));
        EXPECT_EQ(up, named("dropdown_button_background"));
        const TextFormat& rf = item.labelFormat();
        EXPECT_EQ(rf.font, KWTheme::FONT);
        EXPECT_EQ(rf.color, 0x6E6E6Eu);
        EXPECT_TRUE(rf.bold);
        EXPECT_EQ(item.paddingTop(), 6.0f);
        EXPECT_EQ(item.paddingLeft(), 6.0f);
        EXPECT_EQ(item.paddingBottom(), 6.0f);
        EXPECT_EQ(item.paddingRight(), 6.0f);
        EXPECT_EQ(item.iconGap(), 2.0f);
        EXPECT_TRUE(skins.insert(item.currentSkin()).second) << "a skin image of its own";
    }
}

TEST_F(KWThemeStylesTest, PageIndicatorSymbolsAreNewImagesOfTheIndicatorTextures)
{
    auto made = std::make_unique<platform::PageIndicator>();
    made->setPageCount(3);
    // Index 1 is the middle symbol, which leaves a deselected one on each side for the comparison
    // below.
    made->setSelectedIndex(1);
    auto* indicator = add(std::move(made));
    ASSERT_EQ(indicator->symbols().size(), 3u);
    EXPECT_EQ(textureOf(indicator->symbols()[0]), named("indicator_deselected"));
    EXPECT_EQ(textureOf(indicator->symbols()[1]), named("indicator_selected"));
    EXPECT_EQ(textureOf(indicator->symbols()[2]), named("indicator_deselected"));
    // Both show the same texture but are separate images, so each can have its own place in the
    // row.
    EXPECT_NE(indicator->symbols()[0], indicator->symbols()[2]);
    indicator->setSelectedIndex(2);
    indicator->validate();
    // The symbol is fetched again after validation, since a pointer kept from before may no longer
    // be the one shown.
    EXPECT_EQ(textureOf(indicator->symbols()[2]), named("indicator_selected"));
}

// The design lengths of every initialiser on a 1x, a 2x and a 1.5x screen:
// the first at the design size, the second taller and wider than the
// design, the tablet shorter (its extra height is negative).
TEST(KWThemeSizesTest, MeasuredSizesOnThreeScreens)
{
    struct Row {
        int width;
        int height;
        int navBar;
        int buttonHeight;  // sH(40)
        int buttonFont;    // sH(18)
        int buttonMargin;  // sW(5)
        int buttonPadding; // sW(10)
        int inputHeight;   // sH(40)
        int twoLineHeight; // sH(70)
        int inputPaddingY; // sH(10)
        int inputPaddingX; // sW(10)
        int inputFont;     // sH(16)
        int pickerFont;    // sW(16)
        int pickerTop;     // 3 + 5 x sH(1)
        int pickerBottom;  // 2 + 5 x sH(1)
    };
    // The width-based entries fit the screen's width in points over 320, with the fraction cut
    // off. At 750 pixels and 2x there are 375 points, so 10 becomes 11.7 and then 11, and 16
    // becomes 18.75 and then 18. The cut also explains the tablet's picker: lengths by height
    // shrink there, so sH(1) is 0 and the paddings are 3 + 0 and 2 + 0, against 3 + 5 = 8 and 2 +
    // 5 = 7 on the other two.
    const std::vector<Row> rows = {
        {320, 480, 50, 40, 18, 5, 10, 40, 70, 10, 10, 16, 16, 8, 7},
        {750, 1334, 64, 51, 23, 5, 11, 51, 89, 12, 11, 20, 18, 8, 7},
        {1536, 2048, 47, 37, 17, 5, 10, 37, 66, 9, 10, 15, 17, 3, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
        ThemedScreen::Options o;
        o.width = row.width;
        o.height = row.height;
        // A new screen for each row, made before any layout constant is read, because those values
        // depend on it. The controls added below go with it at the end of the round.
        ThemedScreen screen(o);
        EXPECT_EQ(LayoutConstants::navBarSize(), row.navBar);

        auto shortLabel = std::make_unique<KWButton>();
        shortLabel->setLabel("OK");
        auto* ok = screen.stage().addChild(std::move(shortLabel));
        auto longLabel = std::make_unique<KWButton>();
        longLabel->setLabel("What is Kwibo?");
        auto* what = screen.stage().addChild(std::move(longLabel));
        ok->validate();
        what->validate();
        EXPECT_EQ(ok->actualWidth(), 80.0f) << "80 points on every screen, not scaled";
        EXPECT_EQ(ok->actualHeight(), static_cast<float>(row.buttonHeight));
        EXPECT_EQ(ok->minHeight(), static_cast<float>(row.buttonHeight));
        EXPECT_EQ(ok->labelFormat().size, static_cast<float>(row.buttonFont));
        // These margins are part of the text format and come on top of the button's own paddings
        // checked next.
        EXPECT_EQ(ok->labelFormat().leftMargin, static_cast<float>(row.buttonMargin));
        EXPECT_EQ(ok->labelFormat().rightMargin, static_cast<float>(row.buttonMargin));
        EXPECT_EQ(ok->paddingLeft(), static_cast<float>(row.buttonPadding));
        EXPECT_EQ(ok->paddingRight(), static_cast<float>(row.buttonPadding));
        // A label 100 wide on the 750 pixel screen would give 100 + 2 x 11 = 122.
        EXPECT_EQ(what->actualWidth(),
                  what->labelRenderer()->actualWidth() + 2.0f * static_cast<float>(row.buttonPadding))
            << "a long label widens the button by its paddings";
        // Makes sure the width above really came from the label and not from the 80 point minimum.
        EXPECT_GT(what->actualWidth(), 80.0f);

        for (bool twoLine : {false, true}) {
            auto made = std::make_unique<KWTextInput>();
            made->setTwoLine(twoLine);
            auto* input = screen.stage().addChild(std::move(made));
            input->validate();
            // Only the height and the paddings are measured; they come from the theme alone, as
            // the owner sets no size here.
            EXPECT_EQ(input->actualHeight(), static_cast<float>(twoLine ? row.twoLineHeight : row.inputHeight));
            EXPECT_EQ(input->paddingTop(), static_cast<float>(row.inputPaddingY));
            EXPECT_EQ(input->paddingBottom(), static_cast<float>(row.inputPaddingY));
            EXPECT_EQ(input->paddingLeft(), static_cast<float>(row.inputPaddingX));
            EXPECT_EQ(input->paddingRight(), static_cast<float>(row.inputPaddingX));
            EXPECT_EQ(input->textFormat().size, static_cast<float>(row.inputFont));
            EXPECT_EQ(input->promptFormat().size, static_cast<float>(row.inputFont));
        }

        auto made = std::make_unique<platform::PickerList>();
        // No label field is set this time, and the item keeps its text under "text".
        made->setItems({{{"text", "Keep on going!"}}});
        auto* picker = screen.stage().addChild(std::move(made));
        picker->validate();
        KitButton& button = picker->button();
        // The button's font follows the width while the rows' font follows the height. On the
        // tablet they part ways: 17 here and 15 for a row.
        EXPECT_EQ(button.labelFormat().size, static_cast<float>(row.pickerFont));
        EXPECT_EQ(button.paddingTop(), static_cast<float>(row.pickerTop));
        EXPECT_EQ(button.paddingBottom(), static_cast<float>(row.pickerBottom));
        // The height is the two paddings plus the taller of icon and label, but at least 18. With
        // content 20 high, the design screen gives 8 + 7 + 20 = 35. On the tablet the paddings add
        // up to 5, so content 10 high would give 15 and be raised to 18.
        EXPECT_EQ(button.actualHeight(),
                  std::max(18.0f, static_cast<float>(row.pickerTop + row.pickerBottom) +
                                      std::max(button.icon()->height(), button.labelRenderer()->actualHeight())));
        picker->openList();
        auto* item = dynamic_cast<platform::PickerListItemRenderer*>(picker->list().activeRenderers().at(0));
        ASSERT_NE(item, nullptr);
        // Rows share the text input's font size, both being sH(16).
        EXPECT_EQ(item->button().labelFormat().size, static_cast<float>(row.inputFont));
        // Closed before more controls are added, so the open list does not stay over the stage.
        picker->closeList();

        // Sizes in stage points that the theme leaves as they are.
        auto* label = screen.stage().emplaceChild<KWLabel>();
        EXPECT_EQ(label->textFormat().size, 20.0f);
        auto* navigation = screen.stage().emplaceChild<KWButtonNavigation>();
        // The size is passed in by the owner, as an app screen would do; the check is that the
        // theme does not alter it.
        navigation->setSize(static_cast<float>(row.navBar), static_cast<float>(row.navBar));
        navigation->validate();
        EXPECT_EQ(navigation->actualWidth(), static_cast<float>(row.navBar));
        EXPECT_EQ(navigation->actualHeight(), static_cast<float>(row.navBar));
    }
}

} // namespace
} // namespace kwibo
