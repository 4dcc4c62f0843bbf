/*
 * Turns the theme's textures and design sizes into the look of the app's controls. The constructor
 * sets the stage colour, then initialize works out the density scale, fetches the nine-slice
 * textures into shared records and registers the initializers with the watcher base. Those run
 * later, as controls enter the tree, and build new skins from the records through skin and image.
 * Properties such as a button's type are read at that moment and not followed afterwards.
 * Factories handed to the kit capture textures or nothing, not the theme, because the kit may call
 * them after the theme is gone.
 */
#include "app/theme/KWTheme.h"

#include "app/model/constants/Constants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/model/general/Market.h"
#include "app/nativeExtensions/TAVOUtils.h"
#include "app/theme/KWButton.h"
#include "app/theme/KWButtonDialog.h"
#include "app/theme/KWButtonNavigation.h"
#include "app/theme/KWLabel.h"
#include "app/theme/KWTextInput.h"
#include "app/view/utils/Utils.h"
#include "platform/assets/AssetManager.h"
#include "platform/controls/Callout.h"
#include "platform/controls/Check.h"
#include "platform/controls/KitButton.h"
#include "platform/controls/TextRenderer.h"
#include "platform/debug/DebugConsole.h"
#include "platform/device/DeviceInfo.h"
#include "platform/display/EventType.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/Image.h"
#include "platform/display/NineSliceImage.h"
#include "platform/display/Stage.h"
#include "platform/files/Directories.h"
#include "platform/input/PickerList.h"
#include "platform/input/PickerListItemRenderer.h"
#include "platform/scrolling/List.h"
#include "platform/scrolling/PageIndicator.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace kwibo {

using platform::DisplayObject;
using platform::HAlign;
using platform::TextFormat;
using platform::VAlign;

namespace {

constexpr std::uint32_t kPromptColor = 0x6E6E6E;
constexpr std::uint32_t kPickerItemColor = 0x6E6E6E;
constexpr std::uint32_t kPickerButtonColor = 0x808080;
// Callouts keep this many points (times the density scale) from the stage edges.
constexpr double kCalloutStagePadding = 16.0;
// Floor of the density scale, so a screen reporting a tiny or zero density still gets a callout
// padding: 16 * 0.25 = 4 points.
constexpr double kMinimumScale = 0.25;

// Starts from TextFormat's own defaults; margins, leading and alignment are left for the caller to
// fill in before handing the format to a control.
TextFormat format(float size, std::uint32_t color, bool bold)
{
    TextFormat f;
    f.font = KWTheme::FONT;
    f.size = size;
    f.color = color;
    f.bold = bold;
    return f;
}

// The bold label of the KW buttons and the dialog buttons.
TextFormat buttonLabelFormat(std::uint32_t color)
{
    // The font size follows the height scale and the margins the width scale, so on a screen of
    // other proportions than the design the two change by different factors.
    TextFormat f = format(static_cast<float>(Utils::scaleHeight(18)), color, true);
    f.leftMargin = static_cast<float>(Utils::scaleWidth(5));
    f.rightMargin = f.leftMargin;
    return f;
}

// The match is exact, so "Center" or an empty text falls through to Left.
HAlign alignFrom(const std::string& align)
{
    if (align == "center") {
        return HAlign::Center;
    }
    if (align == "right") {
        return HAlign::Right;
    }
    return HAlign::Left;
}

} // namespace

// The initializers are virtual but called through this at a later time, so an override in a
// derived theme applies to controls styled once that theme is fully constructed.
KWTheme::KWTheme(platform::DisplayObjectContainer& root, platform::AssetManager& assetManager,
                 platform::EncryptedStore& store, bool scaleToDPI)
    : DisplayListWatcher(root), _assetManager(assetManager), _store(store), _scaleToDPI(scaleToDPI)
{
    setStageColor();
    initialize();
}

KWTheme::~KWTheme() = default;

// Covers three situations: the root is itself the stage, the root already sits on one, or it has
// none yet and a listener waits for it.
void KWTheme::setStageColor()
{
    // The GPU stage covers the whole window, so its colour is the one behind
    // everything; a root not on the stage yet sets it when it gets there.
    if (auto* stage = dynamic_cast<platform::Stage*>(&root())) {
        stage->setColor(BACKGROUND_COLOR);
        return;
    }
    if (platform::Stage* stage = root().stage()) {
        stage->setColor(BACKGROUND_COLOR);
        return;
    }
    _stageColorConnection = root().addEventListener(platform::EventType::AddedToStage, *this, [this](platform::Event&) {
        if (platform::Stage* stage = root().stage()) {
            stage->setColor(BACKGROUND_COLOR);
        }
        // The listener serves one arrival: a root that is taken off and added again does not have
        // its stage recoloured by the theme.
        _stageColorConnection.disconnect();
    });
}

// The order matters: the scale comes before the callout padding that uses it, and the texture
// records are filled before the initializers that read them are registered.
void KWTheme::initialize()
{
    const double dpi = platform::DeviceInfo::screenDpi();
    if (_scaleToDPI) {
        _originalDPI = platform::DeviceInfo::isTablet() ? ORIGINAL_DPI_IPAD_RETINA : ORIGINAL_DPI_IPHONE_RETINA;
    } else {
        // At least 1, since the density is divided by this next and a reported 0 would otherwise
        // make the division meaningless.
        _originalDPI = std::max(1, Utils::cutToInt(dpi));
    }
    // A phone of 489 dpi against the reference 326 gives 1.5 and so a callout padding of 24
    // points; a tablet of 132 dpi against 264 gives 0.5 and 8 points.
    _scale = std::max(kMinimumScale, dpi / _originalDPI);
    _calloutStagePadding = static_cast<float>(kCalloutStagePadding * _scale);

    // These textures are looked up once, here. One that reaches the manager after the theme is
    // constructed is not picked up by these records, and its skins stay null.
    _buttonDarkBlue = makeScale9("button_background_dark_blue", SCALE_9_GRID_BUTTON);
    _buttonDarkBlueSelected = makeScale9("button_background_dark_blue_selected", SCALE_9_GRID_BUTTON);
    _buttonLightBlue = makeScale9("button_background_light_blue", SCALE_9_GRID_BUTTON);
    _buttonLightBlueSelected = makeScale9("button_background_light_blue_selected", SCALE_9_GRID_BUTTON);
    _buttonDialogLeft = makeScale9("button_dialog_left", SCALE_9_GRID_BUTTON_DIALOG_LEFT);
    _buttonDialogRight = makeScale9("button_dialog_right", SCALE_9_GRID_BUTTON_DIALOG_RIGHT);
    _buttonDialogCenter = makeScale9("button_dialog_center", SCALE_9_GRID_BUTTON_DIALOG_CENTER);
    _buttonNavBackBackground = makeScale9("button_nav_back_background", SCALE_9_GRID_BUTTON_NAV_BACK_BACKGROUND);
    _buttonNavSideMenuBackground =
        makeScale9("button_nav_side_menu_background", SCALE_9_GRID_BUTTON_NAV_SIDE_MENU_BACKGROUND);
    _pickerListItem = makeScale9("dropdown_button_background", {2, 2, 2, 2});
    _pickerListItemSelected = makeScale9("dropdown_button_background_selected", {2, 2, 2, 2});
    _textInputBackground = makeScale9("text_input_background", SCALE_9_GRID_INPUT_TEXT);
    _pickerListButton = makeScale9("picker_list_background", SCALE_9_GRID_PICKER_LIST);

    // Every kit text in the embedded face, drawn by the vector text engine.
    if (!platform::FontRegistry::isRegistered(FONT, false)) {
        platform::FontRegistry::registerAppFonts(platform::Directories::applicationDirectory().string());
    }
    // The factory captures nothing, so it stays usable after this theme is destroyed.
    platform::TextRenderer::setDefaultFactory([] { return std::make_unique<platform::TextRenderer>(); });

    setInitializerForClass<KWButton>([this](KWButton& c) { buttonInitializer(c); });
    setInitializerForClass<KWButtonDialog>([this](KWButtonDialog& c) { buttonDialogInitializer(c); });
    setInitializerForClass<KWButtonNavigation>([this](KWButtonNavigation& c) { buttonNavigationInitializer(c); });
    setInitializerForClass<KWLabel>([this](KWLabel& c) { labelInitializer(c); });
    setInitializerForClass<KWTextInput>([this](KWTextInput& c) { textInputInitializer(c); });
    // The style name narrows this to the pop-up list of a picker; a List under another style name
    // is not styled by it. The KitButton registration below is narrowed in the same way, to the
    // picker's own button.
    setInitializerForClass<platform::List>([this](platform::List& c) { pickerListInitializer(c); },
                                           platform::PickerList::kDefaultChildStyleNameList);
    setInitializerForClass<platform::KitButton>([this](platform::KitButton& c) { pickerListButtonInitializer(c); },
                                                platform::PickerList::kDefaultChildStyleNameButton);
    setInitializerForClass<platform::PickerList>([this](platform::PickerList& c) { pickerListCalloutInitializer(c); });
    setInitializerForClass<platform::Check>([this](platform::Check& c) { checkInitializer(c); });
    setInitializerForClass<platform::PageIndicator>(
        [this](platform::PageIndicator& c) { pageIndicatorInitializer(c); });
}

// A record is made even when the texture is missing; skin later turns such a record into null. The
// grid marks the stretching middle: with {7, 7, 2, 2} the points from 7 to 9 stretch on both axes,
// while the corners around them keep their size.
KWTheme::Scale9Textures KWTheme::makeScale9(const std::string& name, const platform::Rectangle& grid)
{
    return Scale9Textures{name, texture(name), grid};
}

platform::TexturePtr KWTheme::texture(const std::string& name)
{
    platform::TexturePtr found = _assetManager.getTexture(name);
    // The insert succeeds the first time a name is seen, so ten checks lacking the same image
    // produce one line. Found textures never reach the insert, as the && stops before it.
    if (!found && _reportedMissing.insert(name).second) {
        platform::DebugConsole::line("KWTheme: texture \"" + name +
                                     "\" is missing from the theme's assets; controls are styled without it");
    }
    return found;
}

// Every call makes a separate object owned by the caller, while the texture behind it is shared.
// No line is logged here, as makeScale9 has already reported a missing texture.
std::unique_ptr<DisplayObject> KWTheme::skin(const Scale9Textures& textures)
{
    if (!textures.texture) {
        return nullptr;
    }
    return std::make_unique<platform::NineSliceImage>(textures.texture, textures.grid);
}

// Asks the manager on each call, unlike skin, so the image must be loaded when the control is
// styled, not just when the theme is made.
std::unique_ptr<DisplayObject> KWTheme::image(const std::string& name)
{
    platform::TexturePtr found = texture(name);
    if (!found) {
        return nullptr;
    }
    return std::make_unique<platform::Image>(std::move(found));
}

void KWTheme::buttonInitializer(KWButton& button)
{
    const std::string& color = button.colorString();
    // "none" skips the three skins but still gets the label format, paddings and minimum size
    // below.
    if (color != KWButton::COLOR_NONE) {
        const bool light = color == KWButton::COLOR_LIGHT_BLUE;
        const Scale9Textures& normal = light ? _buttonLightBlue : _buttonDarkBlue;
        const Scale9Textures& pressed = light ? _buttonLightBlueSelected : _buttonDarkBlueSelected;
        // Pressed while down, selected or not; a selected button shows it throughout.
        button.setDefaultSkin(skin(normal));
        // The down and the selected state share one texture but need an image each, since each
        // setter takes ownership of its own.
        button.setDownSkin(skin(pressed));
        button.setDefaultSelectedSkin(skin(pressed));
    }
    button.setLabelFormat(buttonLabelFormat(button.labelColor()));
    button.setLabelEmbedFonts(true);
    button.setHorizontalAlign(HAlign::Center);
    button.setPaddingLeft(static_cast<float>(Utils::scaleWidth(10)));
    button.setPaddingRight(static_cast<float>(Utils::scaleWidth(10)));
    // A design value used as it is, unlike the height.
    button.setMinWidth(80.0f);
    button.setMinHeight(static_cast<float>(Utils::scaleHeight(40)));
}

// Does not build on buttonInitializer: watchers match the exact class, so whatever a dialog button
// needs from the theme has to be set here.
void KWTheme::buttonDialogInitializer(KWButtonDialog& button)
{
    const std::string& type = button.type();
    const Scale9Textures& textures = type == KWButtonDialog::DIALOG_TYPE_LEFT    ? _buttonDialogLeft
                                     : type == KWButtonDialog::DIALOG_TYPE_RIGHT ? _buttonDialogRight
                                                                                 : _buttonDialogCenter;
    button.setDefaultSkin(skin(textures));
    button.setLabelFormat(buttonLabelFormat(button.labelColor()));
    button.setLabelEmbedFonts(true);
    // The dialog fixes the width; a label too long for it at some screen
    // sizes shrinks there, keeping the theme's size wherever it fits.
    button.setLabelMinFontSize(static_cast<float>(Utils::scaleHeight(MIN_BUTTON_FONT_SIZE)));
}

// The type is read once, so an owner has to call setType before adding the button; a later change
// leaves the old background and icon.
void KWTheme::buttonNavigationInitializer(KWButtonNavigation& button)
{
    const std::string& type = button.type();
    if (type == KWButtonNavigation::DIALOG_TYPE_BACK) {
        button.setDefaultSkin(skin(_buttonNavBackBackground));
        button.setIcon(image("button_nav_back"));
    } else if (type == KWButtonNavigation::DIALOG_TYPE_SIDE_MENU) {
        button.setDefaultSkin(skin(_buttonNavSideMenuBackground));
        button.setIcon(image("button_nav_side_menu"));
    }
}

// Leading and alignment must be in the format before it is handed over, as the label gets the
// format as a whole. The size is not scaled again here, since owners pass it already scaled.
void KWTheme::labelInitializer(KWLabel& label)
{
    TextFormat f = format(static_cast<float>(label.size()), label.color(), false);
    f.leading = static_cast<float>(label.leading());
    f.align = alignFrom(label.textFormatAlign());
    label.setTextFormat(f);
    label.setEmbedFonts(true);
    label.setWordWrap(true);
    label.setIsHtml(label.html());
}

// The vertical paddings take 20 design units, leaving 20 of 40 for the single line and 50 of 70
// for the two-line editor, with text of design size 16.
void KWTheme::textInputInitializer(KWTextInput& input)
{
    if (input.twoLine()) {
        input.setHeight(static_cast<float>(Utils::scaleHeight(70)));
        input.setMultiline(true);
    } else {
        input.setHeight(static_cast<float>(Utils::scaleHeight(40)));
        input.setMultiline(false);
    }
    input.setPaddingTop(static_cast<float>(Utils::scaleHeight(10)));
    input.setPaddingBottom(static_cast<float>(Utils::scaleHeight(10)));
    input.setPaddingLeft(static_cast<float>(Utils::scaleWidth(10)));
    input.setPaddingRight(static_cast<float>(Utils::scaleWidth(10)));

    // The typed text keeps the kit's colour.
    TextFormat typed = input.textFormat();
    // Changes just the font and size of the input's existing format; building a new one with
    // format would overwrite its colour and weight.
    typed.font = FONT;
    typed.size = static_cast<float>(Utils::scaleHeight(16));
    input.setTextFormat(typed);

    input.setPromptFactory([] { return std::make_unique<platform::TextRenderer>(); });
    // Same size as the typed text, so the text does not jump in size when typing replaces the
    // prompt.
    input.setPromptFormat(format(static_cast<float>(Utils::scaleHeight(16)), kPromptColor, false));
    input.setBackgroundSkin(skin(_textInputBackground));
}

// Static because the row factory calls it, possibly after the theme is gone; everything it needs
// comes in as arguments.
void KWTheme::styleItemButton(platform::KitButton& button, const Scale9Textures& normal, const Scale9Textures& pressed)
{
    // Pressed only while down: a selected row looks like the others.
    button.setDefaultSkin(skin(normal));
    button.setDownSkin(skin(pressed));
    button.setLabelFormat(format(static_cast<float>(Utils::scaleHeight(16)), kPickerItemColor, true));
    button.setLabelEmbedFonts(true);
    button.setPadding(6.0f);
    button.setIconGap(2.0f);
    // A long item shrinks to a legible size before it takes a second line.
    button.setLabelMinFontSize(static_cast<float>(Utils::scaleHeight(MIN_PICKER_FONT_SIZE)));
    button.setLabelMaxLines(2);
}

// Touches the callout alone; the picker's button and its list get their look from their own
// initializers.
void KWTheme::pickerListCalloutInitializer(platform::PickerList& picker)
{
    picker.callout().setStagePadding(_calloutStagePadding);
}

void KWTheme::pickerListInitializer(platform::List& list)
{
    // The rows are made later, when the list lays them out, and may outlive
    // the theme: the factory holds what it needs, not the theme.
    platform::List::RendererFactory made = list.itemRendererFactory();
    // Wraps the factory the list already has instead of replacing it, so a row type chosen by the
    // owner beforehand is kept. The two records are captured as copies.
    list.setItemRendererFactory([made, normal = _pickerListItem,
                                 pressed = _pickerListItemSelected]() -> std::unique_ptr<platform::ListItemRenderer> {
        std::unique_ptr<platform::ListItemRenderer> renderer;
        if (made) {
            renderer = made();
        }
        // Reached both when the list had no factory and when its factory returned null, so the
        // list always receives a row.
        if (!renderer) {
            renderer = std::make_unique<platform::PickerListItemRenderer>();
        }
        // A row of another renderer class is passed on unstyled, as it may have no button to
        // dress.
        if (auto* row = dynamic_cast<platform::PickerListItemRenderer*>(renderer.get())) {
            styleItemButton(row->button(), normal, pressed);
        }
        return renderer;
    });
}

void KWTheme::pickerListButtonInitializer(platform::KitButton& button)
{
    button.setDefaultSkin(skin(_pickerListButton));
    // The stage width is read at this moment; a later change of it does not alter the limit of a
    // button already styled.
    button.setMaxWidth(static_cast<float>(Constants::stageWidth()));
    // Scaled by the width, unlike every other font size of the theme.
    TextFormat f = format(static_cast<float>(Utils::scaleWidth(16)), kPickerButtonColor, true);
    f.align = HAlign::Left;
    button.setLabelFormat(f);
    button.setLabelWordWrap(true);
    button.setLabelEmbedFonts(true);
    button.setLabelWidth(240.0f);
    // Scaled by the width to match the starting size above. If heights grew by 1.5 and widths by
    // 1, a minimum scaled by height would be 18, larger than the 16 it starts from.
    button.setLabelMinFontSize(static_cast<float>(Utils::scaleWidth(MIN_PICKER_FONT_SIZE)));
    button.setLabelMaxLines(2);
    button.setIconGap(14.0f);
    button.setHorizontalAlign(HAlign::Left);
    button.setVerticalAlign(VAlign::Center);
    button.setIconOffsetX(8.0f);
    button.setIcon(image("picker_list_icon"));
    // Only the factor 5 scales: where scaleHeight(1) is 1 the paddings are 7 below and 8 above, at
    // 1.5 they are 9.5 and 10.5. The top stays one point larger at any scale.
    button.setPaddingBottom(static_cast<float>(2 + 5 * Utils::scaleHeight(1)));
    button.setPaddingTop(static_cast<float>(3 + 5 * Utils::scaleHeight(1)));
}

void KWTheme::checkInitializer(platform::Check& check)
{
    // Read now: a check made after a change of market takes the new skins.
    std::string market = Utils::loadEncryptedString(_store, StoreKeyConstants::COUNTRY).value_or("");
    // The stored text becomes part of the texture names, so a value isMarket refuses is replaced
    // by "us", giving check_off_us and check_on_us. Checks styled earlier keep the images they
    // have.
    if (!Market::isMarket(market)) {
        market = TAVOUtils::COUNTRY_US;
    }
    check.setDefaultSkin(image("check_off_" + market));
    check.setDefaultSelectedSkin(image("check_on_" + market));
}

// The two symbols are handled separately, so one missing texture does not affect the other. The
// factories hold the texture, not the theme, and can go on making symbols when the number of pages
// changes.
void KWTheme::pageIndicatorInitializer(platform::PageIndicator& indicator)
{
    platform::TexturePtr normal = texture("indicator_deselected");
    platform::TexturePtr selected = texture("indicator_selected");
    // A new image per symbol; without the texture the kit's own symbol shows.
    indicator.setNormalSymbolFactory(
        normal ? platform::PageIndicator::SymbolFactory([normal] { return std::make_unique<platform::Image>(normal); })
               : nullptr);
    indicator.setSelectedSymbolFactory(selected ? platform::PageIndicator::SymbolFactory([selected] {
        return std::make_unique<platform::Image>(selected);
    })
                                                : nullptr);
}

} // namespace kwibo
