// Draws every themed control and drawing primitive as the app's screens
// would show them, in the three markets at content scales 1, 1.5 and 2, on
// the headless display, and writes one PNG per scene into the folder given
// (build/screens through the "screens" target). For a person to look at.
#include "GalleryMain.h"
#include "ScreenGallery.h"
#include "app/Loc.h"
#include "app/model/constants/ColorConstants.h"
#include "app/model/constants/Constants.h"
#include "app/model/constants/LayoutConstants.h"
#include "app/theme/KWButton.h"
#include "app/theme/KWButtonDialog.h"
#include "app/theme/KWButtonNavigation.h"
#include "app/theme/KWLabel.h"
#include "app/theme/KWTextInput.h"
#include "app/theme/ThemedScreen.h"
#include "app/view/locale/Globals.h"
#include "app/view/locale/LocaleKeyConstants.h"
#include "app/view/utils/DottedBox.h"
#include "app/view/utils/RepeatedImage.h"
#include "app/view/utils/SolidColorImage.h"
#include "app/view/utils/Utils.h"
#include "platform/controls/Check.h"
#include "platform/display/Image.h"
#include "platform/display/NineSliceImage.h"
#include "platform/files/Directories.h"
#include "platform/input/PickerList.h"
#include "platform/scrolling/PageIndicator.h"
#include "platform/text/UnicodeCase.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kwibo {
namespace {

using Key = LocaleKeyConstants;
using platform::DisplayObjectContainer;

// Used for horizontal positions and widths, with sH as its partner for vertical ones. Both return
// float because the display objects' setters are fed with it.
float sW(int v)
{
    return static_cast<float>(Utils::scaleWidth(v));
}

float sH(int v)
{
    return static_cast<float>(Utils::scaleHeight(v));
}

float stageW()
{
    return static_cast<float>(Constants::stageWidth());
}

float stageH()
{
    return static_cast<float>(Constants::stageHeight());
}

// Helpers that add what an owner would, configured before the add.
KWLabel* addLabel(DisplayObjectContainer& parent, const std::string& text, int size, const char* align,
                  std::uint32_t color, float x, float y, float width)
{
    // The label is configured while still owned here and then moved into the parent. The returned
    // pointer does not own it and is good for as long as the parent keeps the label. Its height
    // follows from the text, so callers run validate() before they read height().
    auto label = std::make_unique<KWLabel>(size, align, color);
    label->setText(text);
    label->setWidth(width);
    label->setPosition(x, y);
    return parent.addChild(std::move(label));
}

KWButton* addButton(DisplayObjectContainer& parent, const std::string& text, const char* color, float x, float y,
                    float width, std::uint32_t labelColor = 0xFFFFFF)
{
    // As in addLabel, the parent takes ownership and the caller gets a plain pointer for later
    // changes, such as setSelected in settingsScene. The label is white unless a colour is given.
    auto button = std::make_unique<KWButton>();
    button->setColorString(color);
    button->setLabelColor(labelColor);
    button->setLabel(text);
    button->setWidth(width);
    button->setPosition(x, y);
    return parent.addChild(std::move(button));
}

KWTextInput* addInput(DisplayObjectContainer& parent, const std::string& prompt, bool twoLine, float x, float y,
                      float width)
{
    // No height is set here. A caller that places something below the input has to validate it
    // first and then read its height, as couponForm does.
    auto input = std::make_unique<KWTextInput>();
    input->setTwoLine(twoLine);
    input->setPrompt(prompt);
    input->setWidth(width);
    input->setPosition(x, y);
    return parent.addChild(std::move(input));
}

// The navigation bar as the app draws it: the bar, the title and both buttons.
void addNavigationBar(testing::ThemedScreen& screen, const std::string& title)
{
    auto& stage = screen.stage();
    const float bar = static_cast<float>(LayoutConstants::navBarSize());
    // Without the texture the background is left out and the buttons and title are still drawn.
    if (auto texture = screen.assets().getTexture("bar")) {
        // The rectangle marks the 2 x 2 middle that stretches, starting 3 in from the left and
        // top, so the edges keep their shape when the image is set to the full stage width.
        auto* background = stage.emplaceChild<platform::NineSliceImage>(texture, platform::Rectangle{3, 3, 2, 2});
        background->setSize(stageW(), bar);
    }
    for (const char* type : {KWButtonNavigation::DIALOG_TYPE_BACK, KWButtonNavigation::DIALOG_TYPE_SIDE_MENU}) {
        auto button = std::make_unique<KWButtonNavigation>();
        button->setType(type);
        button->setSize(bar, bar);
        // The type is turned into a std::string because comparing two const char* would compare
        // addresses, not text. Back goes to the left edge, and the side menu one bar size in from
        // the right.
        button->setX(std::string(type) == KWButtonNavigation::DIALOG_TYPE_BACK ? 0.0f : stageW() - bar);
        stage.addChild(std::move(button));
    }
    // The title starts one button in from the left and leaves one button free on the right. On a
    // stage 320 wide with a bar of 50 it gets 320 - 100 = 220, so it cannot run under the square
    // buttons.
    auto* label = addLabel(stage, platform::UnicodeCase::toUpper(title), Utils::scaleHeight(20), "center", 0xFFFFFF,
                           bar, 0, stageW() - 2 * bar);
    // The label's height is not settled until it has been validated, and the centring on the next
    // line depends on it.
    label->validate();
    label->setY(std::floor((bar - label->height()) / 2.0f));
}

// Left edge that centres something of this width on the stage, rounded down to a whole number.
// With a stage of 320 and a width of 260 it gives 30; with 321 it is 30.5, which becomes 30.
// Something wider than the stage gets a negative x and sticks out on both sides.
float centredX(float width)
{
    return std::floor((stageW() - width) / 2.0f);
}

void loginScene(testing::ThemedScreen& screen)
{
    auto& stage = screen.stage();
    if (auto logo = screen.assets().getTexture("logo")) {
        auto* image = stage.emplaceChild<platform::Image>(logo);
        // The logo's own height is taken into account, so its middle stays at sH(70) whatever the
        // size of the texture.
        image->setPosition(centredX(image->width()), std::floor(sH(70) - image->height() / 2.0f));
    }
    const float width = sW(260);
    const float x = centredX(width);
    addInput(stage, Loc(Key::USER_NAME), false, x, sH(140), width);
    auto* password = addInput(stage, Loc(Key::PASSWORD), false, x, sH(190), width);
    password->setDisplayAsPassword(true);
    password->setText("geheim123");
    addButton(stage, Loc(Key::LOGIN), KWButton::COLOR_DARK_BLUE, x, sH(245), width);
    // A grey line across the stage, as the login screen has it: not a button.
    addLabel(stage, Loc(Key::FORGOT_PASSWORD), Utils::scaleHeight(KWLabel::SMALL_FONT_SIZE), "center", 0x808080, 0,
             sH(292), stageW());
    addButton(stage, Loc(Key::WHAT_IS_KWEBO), KWButton::COLOR_LIGHT_BLUE, x, sH(345), width);

    // The indicator has no width of its own until it is on the stage and validated, so it is added
    // first and centred afterwards.
    auto indicator = std::make_unique<platform::PageIndicator>();
    indicator->setPageCount(3);
    indicator->setSelectedIndex(1);
    indicator->setGap(3);
    indicator->setPadding(6);
    auto* added = stage.addChild(std::move(indicator));
    added->validate();
    added->setPosition(centredX(added->width()), sH(420));
}

void settingsScene(testing::ThemedScreen& screen)
{
    auto& stage = screen.stage();
    addNavigationBar(screen, Loc(Key::SETTINGS));
    const float bar = static_cast<float>(LayoutConstants::navBarSize());
    const float rowHeight = sH(60);
    // Two setting rows: white, a dark grey divider under each, a label and a check.
    const std::vector<std::pair<std::string, bool>> rows = {{Loc(Key::PUSH_MESSAGES), true},
                                                            {Loc(Key::SOUND_AND_EFFECTS), false}};
    // Running top edge of the next row. It starts under the bar and is carried through the setting
    // rows and result rows to the buttons at the end, so a change in one row height moves
    // everything below it.
    float y = bar;
    for (const auto& [text, on] : rows) {
        stage.emplaceChild<SolidColorImage>(0xFFFFFF, stageW(), rowHeight)->setY(y);
        // Drawn after the white row, hence on top of it, and covering its last 2 units: a row at
        // 50 with height 60 has its divider from 108 to 110.
        stage.emplaceChild<SolidColorImage>(ColorConstants::COLOR_DARK_GRAY, stageW(), 2)->setY(y + rowHeight - 2);
        auto check = std::make_unique<platform::Check>();
        check->setSelected(on);
        auto* added = stage.addChild(std::move(check));
        // The check's size is needed for right-aligning it here, and its x then sets the label's
        // width, so the check is placed before the label is made.
        added->validate();
        added->setPosition(stageW() - added->width() - sW(20), y + std::floor((rowHeight - added->height()) / 2.0f));
        // The label begins sW(20) from the left and ends sW(20) before the check. With the check
        // at 270 and sW(20) equal to 20 the width is 270 - 40 = 230, so the label runs from 20 to
        // 250.
        auto* label = addLabel(stage, text, Utils::scaleHeight(18), "left", ColorConstants::COLOR_DARK_GRAY, sW(20), 0,
                               added->x() - 2 * sW(20));
        label->validate();
        label->setY(y + std::floor((rowHeight - label->height()) / 2.0f));
        y += rowHeight;
    }

    // Result rows as the results screen tints them.
    const std::uint32_t tints[] = {ColorConstants::COLOR_EXTRA_LIGHT_BLUE, ColorConstants::COLOR_LIGHT_BLUE,
                                   ColorConstants::COLOR_LIGHT_GREEN, ColorConstants::COLOR_EXTRA_LIGHT_GREEN};
    // Entry i of tints, titles and values together makes result row i. The loop below counts to a
    // fixed 4, so a new row needs an entry in each of the three arrays and a higher limit.
    const char* titles[] = {Key::QUESTIONS, Key::CORRECT, Key::MINUTES, Key::VIEWED};
    const char* values[] = {"128", "86%", "45", "12"};
    const float resultHeight = sH(44);
    for (int i = 0; i < 4; ++i) {
        stage.emplaceChild<SolidColorImage>(tints[i], stageW(), resultHeight)->setY(y);
        stage.emplaceChild<SolidColorImage>(ColorConstants::COLOR_DARK_GREEN, stageW(), 1)->setY(y + resultHeight - 1);
        auto* title = addLabel(stage, Loc(titles[i]), Utils::scaleHeight(KWLabel::MEDIUM_FONT_SIZE), "left", 0xFFFFFF,
                               sW(20), 0, stageW() / 2);
        title->validate();
        title->setY(y + std::floor((resultHeight - title->height()) / 2.0f));
        // The value's box covers the right half less sW(20), and right alignment puts the figures'
        // ends in one column down the rows.
        auto* value = addLabel(stage, values[i], Utils::scaleHeight(KWLabel::DEFAULT_FONT_SIZE), "right", 0xFFFFFF,
                               stageW() / 2, 0, stageW() / 2 - sW(20));
        value->validate();
        value->setY(y + std::floor((resultHeight - value->height()) / 2.0f));
        y += resultHeight;
    }

    // Each button colour pressed (the login scene shows them plain), at the
    // width and with the labels the login screen gives them: held down
    // (dark) and selected (light).
    const float width = sW(260);
    auto* held = addButton(stage, Loc(Key::LOGIN), KWButton::COLOR_DARK_BLUE, centredX(width), y + sH(14), width);
    // The button must be laid out before its actual size is read; otherwise the touch point might
    // not be its middle.
    held->validate();
    // The touch is given in stage coordinates, while the button's middle is known in its own, so
    // it is converted first.
    const auto middle = held->localToGlobal({held->actualWidth() / 2.0f, held->actualHeight() / 2.0f});
    // No end of the touch follows, which leaves the button held down when the frame is saved.
    screen.harness().touchBegan(3, middle.x, middle.y);
    auto* selected =
        addButton(stage, Loc(Key::WHAT_IS_KWEBO), KWButton::COLOR_LIGHT_BLUE, centredX(width), y + sH(64), width);
    selected->setSelected(true);
}

// Builds the coupon form from top to bottom, each part placed by the measured height of the one
// above, and then slips the dotted box in behind it. Returns the picker, still owned by the stage,
// so that pickerOpenScene can open it. The dialog scenes use the same form as their background.
platform::PickerList* couponForm(testing::ThemedScreen& screen)
{
    auto& stage = screen.stage();
    addNavigationBar(screen, Loc(Key::COUPON_TITLE));
    const float bar = static_cast<float>(LayoutConstants::navBarSize());
    // The voucher's top border, repeated across the width.
    float y = bar + 8;
    // If the texture is missing, y stays where it is and the form moves up by the height of the
    // border.
    if (auto top = screen.assets().getTexture("voucher_border_top")) {
        stage.emplaceChild<RepeatedImage>(top, platform::Rectangle{0, 0, stageW(), top->height()})->setY(y);
        y += top->height();
    }
    // The box is 304 wide and the fields in it 274, set in by 15: 15 + 274 + 15 = 304. These three
    // numbers have to change together. They are plain numbers here, not passed through sW.
    const float boxX = centredX(304);
    const float boxY = y + 16;
    // The number of children so far is also the index the first form part will get. If there are
    // 5, at 0 to 4, inserting the box at 5 later puts it above the bar and border but below the
    // picker, input and counter.
    const int below = stage.numChildren();

    // The form first, so the dotted box can be made as tall as it.
    auto picker = std::make_unique<platform::PickerList>();
    std::vector<platform::ListItem> items;
    // Each item holds its text under the field name "text". The order here is the order of the
    // indexes, so index 2 is the third reward.
    for (const char* key : {Key::COUPON_REWARD_1, Key::COUPON_REWARD_2, Key::COUPON_REWARD_3, Key::COUPON_REWARD_4,
                            Key::COUPON_REWARD_5, Key::COUPON_REWARD_6, Key::COUPON_REWARD_7, Key::COUPON_REWARD_8}) {
        items.push_back({{"text", Loc(key)}});
    }
    picker->setItems(std::move(items));
    picker->setWidth(274);
    picker->setPosition(boxX + 15, boxY + 22);
    auto* added = stage.addChild(std::move(picker));
    // The message input is placed 12 below the picker's bottom edge, so the picker's height has to
    // be settled here.
    added->validate();
    auto* message =
        addInput(stage, Loc(Key::PERSONAL_MESSAGE), true, boxX + 15, added->y() + added->height() + 12, 274);
    message->validate();
    auto* counter = addLabel(stage, "150", KWLabel::DEFAULT_FONT_SIZE, "right", ColorConstants::COLOR_DARK_GRAY,
                             boxX + 15, message->y() + message->height() + 4, 274);
    counter->validate();
    // From the top of the box to 18 below the counter. With boxY 80 and a counter at 300 that is
    // 20 high, it gives 300 + 20 + 18 - 80 = 258. Rounding up first means that the cast to int
    // below does not cut off a fraction.
    const float boxHeight = std::ceil(counter->y() + counter->height() + 18 - boxY);

    auto box =
        std::make_unique<DottedBox>(screen.assets(), ColorConstants::COLOR_GRAY, 304, static_cast<int>(boxHeight));
    box->setPosition(boxX, boxY);
    // Added at the remembered index and not at the end, where the box would lie over the form it
    // frames.
    stage.addChildAt(std::move(box), below);
    if (auto bottom = screen.assets().getTexture("voucher_border_bottom")) {
        // Leaves 16 between box and border, the same gap as above the box.
        stage.emplaceChild<RepeatedImage>(bottom, platform::Rectangle{0, 0, stageW(), bottom->height()})
            ->setY(boxY + boxHeight + 16);
    }
    return added;
}

void couponScene(testing::ThemedScreen& screen)
{
    // The returned picker is not needed here; the stage keeps it.
    couponForm(screen);
}

void pickerOpenScene(testing::ThemedScreen& screen)
{
    auto* picker = couponForm(screen);
    // The third reward is selected before the list opens, so the open list is drawn with a
    // selection.
    picker->setSelectedIndex(2);
    picker->openList();
}

// A dialog box over the dimmed screen, as the component base draws it.
DisplayObjectContainer* addDialog(testing::ThemedScreen& screen, float width, float height, float y,
                                  const std::string& message)
{
    auto& stage = screen.stage();
    // The alpha byte AA is 170 of 255, so the black lets about a third of the form behind show
    // through. It has to be added before the dialog, or it would dim that too.
    stage.emplaceChild<SolidColorImage>(0xAA000000, stageW(), stageH(), true);
    // A container of its own, so the message and buttons are placed from the dialog's corner and
    // not from the stage's.
    auto* dialog = stage.emplaceChild<DisplayObjectContainer>();
    dialog->setPosition(centredX(width), y);
    if (auto texture = screen.assets().getTexture("dialog_background")) {
        dialog->emplaceChild<platform::NineSliceImage>(texture, platform::Rectangle{22, 22, 2, 2})
            ->setSize(width, height);
    }
    // Leaves 15 free on both sides: a dialog 260 wide has 230 for its message.
    addLabel(*dialog, message, Utils::scaleHeight(16), "center", 0xFFFFFF, 15, 16, width - 30);
    return dialog;
}

KWButtonDialog* addDialogButton(DisplayObjectContainer& dialog, const char* type, const std::string& text, float x,
                                float y, float width)
{
    // Position and width are the caller's, relative to the dialog. The height is sH(41), which
    // callers have to allow for when they stack or bottom-align buttons.
    auto button = std::make_unique<KWButtonDialog>();
    button->setType(type);
    button->setColorString(KWButton::COLOR_NONE);
    button->setLabelColor(ColorConstants::COLOR_DARK_BLUE);
    button->setLabel(text);
    button->setSize(width, sH(41));
    button->setPosition(x, y);
    return dialog.addChild(std::move(button));
}

void sendDialogScene(testing::ThemedScreen& screen)
{
    couponForm(screen);
    const float height = 150;
    auto* dialog = addDialog(screen, 260, height, 120, Loc(Key::SEND_COUPON) + " Anna");
    // Puts the buttons' lower edge 13 above the bottom of the dialog. When sH(41) is 41, y is 150
    // - 13 - 41 = 96.
    const float y = height - 13 - sH(41);
    // Cancel runs from 8 to 127 and send from 129 to 249, which leaves a gap of 2 between them
    // within the width of 260.
    addDialogButton(*dialog, KWButtonDialog::DIALOG_TYPE_LEFT, Loc(Key::DIALOG_CANCEL), 8, y, 119);
    addDialogButton(*dialog, KWButtonDialog::DIALOG_TYPE_RIGHT, Loc(Key::DIALOG_SEND), 129, y, 120);
}

void ratingDialogScene(testing::ThemedScreen& screen)
{
    couponForm(screen);
    auto* dialog = addDialog(screen, 260, 260, 60, Loc(Key::RATING_MESSAGE));
    // The buttons start at 100, 146 and 192. With a height of 41 they are 5 apart and the last
    // ends at 233, inside the dialog's 260. The step of 46 is not scaled, whereas the button
    // height is.
    float y = 100;
    for (const char* key : {Key::RATING_YES, Key::RATING_NO, Key::RATING_LATER}) {
        addDialogButton(*dialog, KWButtonDialog::DIALOG_TYPE_CENTER, Loc(key), 10, y, 240);
        y += 46;
    }
}

// A name for the file and the function that fills a new ThemedScreen. The name must differ from
// the other scenes' names, or their files would be overwritten.
struct Scene {
    const char* name;
    std::function<void(testing::ThemedScreen&)> build;
};

// The scale is a label for the file name and is not passed to ThemedScreen, which is given just
// the width and height. Changing the text alone would not change what is drawn.
struct Screen {
    int width;
    int height;
    const char* scale;
};

// Draws each scene for each market and screen: 3 x 3 x 6 = 54 pictures. It stops with 1 at the
// first locale or save failure and keeps the files written until then.
int run(const std::filesystem::path& out)
{
    std::filesystem::create_directories(out);
    const std::vector<Scene> scenes = {
        {"login", loginScene},       {"settings", settingsScene}, {"coupon", couponScene},
        {"picker", pickerOpenScene}, {"dialog", sendDialogScene}, {"rating", ratingDialogScene},
    };
    // A phone at each content scale.
    const std::vector<Screen> screens = {{320, 480, "1"}, {480, 800, "1.5"}, {640, 1136, "2"}};
    int written = 0;
    for (const char* market : {"nl", "us", "pl"}) {
        // No context here owns a table: the market's texts get one of their own.
        Globals locale;
        // Loaded once per market, since the table above lives through all screens and scenes of
        // that round. It has to be done before any scene is built, because the scenes look up
        // their texts while building.
        if (!ScreenGallery::loadLocale("theme gallery", market)) {
            return 1;
        }
        for (const Screen& size : screens) {
            for (const Scene& scene : scenes) {
                testing::ThemedScreen::Options o;
                o.width = size.width;
                o.height = size.height;
                o.market = market;
                // Asset folders asked for beyond the screen's own. The scenes skip an image whose
                // texture is not found, so a folder left out here can show up as a missing picture
                // part and not as an error.
                o.extraFolders = {"general/navigation", "general/logo", "general/dialog", "voucher"};
                // Made anew for every picture, so a touch still held or a list left open in one
                // scene cannot reach the next.
                testing::ThemedScreen screen(o);
                scene.build(screen);
                screen.harness().step();
                // For example theme-login-nl-1.5x.png. The scale stands in for the size, so two
                // screens with the same scale text would write to the same file.
                const auto file =
                    out / ("theme-" + std::string(scene.name) + "-" + market + "-" + size.scale + "x.png");
                if (!ScreenGallery::save("theme gallery", screen.harness(), file)) {
                    return 1;
                }
                ++written;
            }
        }
    }
    std::printf("theme gallery: %d screenshots in %s\n", written, out.c_str());
    return 0;
}

} // namespace
} // namespace kwibo

// The command line is handled by galleryMain, which gets run as the function to call and the
// tool's name beside it.
int main(int argc, char** argv)
{
    return kwibo::screens::galleryMain(argc, argv, "theme gallery", kwibo::run);
}
