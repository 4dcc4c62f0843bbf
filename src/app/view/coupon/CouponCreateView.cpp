/*
 * Builds the coupon screen in layers, back to front, and turns the parent's input into a RewardVO
 * handed out through signalSendReward. A tap on send goes through showDialog to handleSendOK,
 * which reads theme, message and reward at that moment, not when the dialog opened. The raw
 * pointers refer to children owned by the display list, so a dialog's or colour panel's pointer is
 * cleared in the step that disposes it. The _sending flag blocks further dialogs until enableSend.
 * The rating dialog runs apart from this: its answer becomes two flags, followed by
 * signalRatingHideComplete.
 */
#include "app/view/coupon/CouponCreateView.h"

#include "app/Loc.h"
#include "app/model/constants/ColorConstants.h"
#include "app/model/constants/Constants.h"
#include "app/model/constants/LayoutConstants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/theme/KWLabel.h"
#include "app/theme/KWTextInput.h"
#include "app/view/components/Dialog.h"
#include "app/view/components/DialogRating.h"
#include "app/view/locale/LocaleKeyConstants.h"
#include "app/view/utils/DottedBox.h"
#include "app/view/utils/RepeatedImage.h"
#include "app/view/utils/SolidColorImage.h"
#include "app/view/utils/Utils.h"
#include "platform/assets/AssetManager.h"
#include "platform/debug/DebugConsole.h"
#include "platform/display/Button.h"
#include "platform/display/EventType.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/Image.h"
#include "platform/display/TouchEvent.h"
#include "platform/input/PickerList.h"
#include "platform/text/Utf16.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace kwibo {

namespace {

using Key = LocaleKeyConstants;

float points(double value)
{
    return static_cast<float>(value);
}

// A length cut to whole points, then halved, rounding down.
int half(double value)
{
    // Integer division rounds towards zero, so the negative branch rounds the magnitude up first:
    // 5 gives 2, and -5 gives -((5 + 1) / 2) = -3 where plain division would give -2.
    const int whole = Utils::cutToInt(value);
    return whole >= 0 ? whole / 2 : -((-whole + 1) / 2);
}

} // namespace

CouponCreateView::CouponCreateView(const ViewServices& services) : ScreenView(services) {}

CouponCreateView::~CouponCreateView() = default;

void CouponCreateView::onInitCompleteHook()
{
    // Bottom to top.
    buildVoucher();
    buildThemeButtons();
    buildForm();
    buildSendView();
    setupTips();
    ScreenView::onInitCompleteHook();
}

void CouponCreateView::buildVoucher()
{
    const int w = Constants::stageWidth();
    const int h = Constants::stageHeight();
    const int bar = LayoutConstants::navBarSize();
    // Both sizes must be set before showTheme below, which cuts the panel and the picture to them.
    // The clamp keeps a very low stage from giving a negative height.
    _voucherWidth = w;
    _voucherHeight = std::max(0, h - bar - Utils::scaleHeight(40));

    _voucher = emplaceChild<platform::DisplayObjectContainer>();
    // showTheme changes only what is drawn, so the letter is set beside it; a coupon sent without
    // touching a theme button carries the first theme's letter.
    _selectedTheme = THEMES[0].letter;
    showTheme(THEMES[0].color, THEMES[0].picture);

    // The borders are added after the theme, and showTheme later inserts at indexes 0 and 1, so
    // they stay on top through each theme change. A missing texture costs just its border.
    if (auto top = _assetManager->getTexture("voucher_border_top")) {
        _voucher->emplaceChild<RepeatedImage>(top, platform::Rectangle{0, 0, points(w), top->height()});
    }
    if (auto bottom = _assetManager->getTexture("voucher_border_bottom")) {
        auto* border =
            _voucher->emplaceChild<RepeatedImage>(bottom, platform::Rectangle{0, 0, points(w), bottom->height()});
        border->setY(points(_voucherHeight) - bottom->height());
    }
    // With a 480-point stage, a 44-point bar and unscaled lengths, the voucher is 396 high and y
    // is 240 - 198 - 22 - 12 = 8.
    _voucher->setPosition(0.0f, points(half(h) - half(_voucherHeight) - half(bar) - Utils::scaleHeight(12)));
}

void CouponCreateView::buildThemeButtons()
{
    const double w = Constants::stageWidth();
    for (std::size_t i = 0; i < THEMES.size(); ++i) {
        auto button = std::make_unique<platform::Button>(_assetManager->getTexture(THEMES[i].buttonTexture));
        // With the pivot at half the width, x places the button's middle: on a 320-point stage the
        // four fall at 40, 120, 200 and 280.
        button->setPivotX(button->width() / 2.0f);
        // Centres on the middles of four equal columns.
        button->setPosition(points(w * static_cast<double>(2 * i + 1) / 8.0), points(Utils::scaleHeight(36)));
        button->setFilter(std::make_unique<platform::GlowFilter>(0x000000));
        button->addEventListener(platform::EventType::Touch, *this,
                                 [this, i](platform::Event& event) { handlePreviewTouch(event, i); });
        // THEMES, _themeButtons and the divisor 8 above all count on four themes, so they have to
        // change together.
        _themeButtons[i] = addChild(std::move(button));
    }
}

void CouponCreateView::buildForm()
{
    const int w = Constants::stageWidth();
    // A multiple of 16 for the dotted frame.
    const int boxWidth = std::max(0, (w - Utils::scaleWidth(12)) / 16 * 16);
    auto box =
        std::make_unique<DottedBox>(*_assetManager, ColorConstants::COLOR_GRAY, boxWidth, Utils::scaleHeight(150));
    // A 320-point stage less 12 leaves 308, cut to 304, so the box starts at 160 - 152 = 8.
    box->setPosition(points(half(w) - half(boxWidth)), points(Utils::scaleHeight(120)));

    // From here on positions are relative to the box. A 304-point box gives a field of 274, which
    // starts at 15.
    const int fieldWidth = boxWidth - Utils::scaleWidth(30);
    const float fieldX = points(half(boxWidth - fieldWidth));

    // The texts in the language loaded now, each followed by a blank.
    std::vector<platform::ListItem> items;
    items.reserve(REWARD_KEYS.size());
    for (const char* key : REWARD_KEYS) {
        // handleSendOK copies this same string, blank included, into the coupon's rewardText.
        items.push_back({{REWARD_TEXT_FIELD, Loc(key) + " "}});
    }
    auto list = std::make_unique<platform::PickerList>();
    list->setLabelField(REWARD_TEXT_FIELD);
    list->setItems(std::move(items));
    // The items keep the order of REWARD_KEYS, so index 0 is the prompt, which showDialog and
    // handleSendOK refuse as a reward.
    list->setSelectedIndex(0);
    list->setWidth(points(fieldWidth));
    // The picker starts 24 design points down and the message input 68, so unscaled the picker may
    // grow to 68 - 24 - 2 = 42 points.
    list->setPosition(fieldX, points(Utils::scaleHeight(24)));
    // A reward of two lines stays clear of the message input below.
    list->setMaxHeight(points(Utils::scaleHeight(68) - Utils::scaleHeight(24) - PICKER_GAP));
    _list = box->addChild(std::move(list));

    auto input = std::make_unique<KWTextInput>();
    input->setTwoLine(true);
    input->setPrompt(Loc(Key::PERSONAL_MESSAGE));
    input->setMaxChars(MESSAGE_MAX_CHARS);
    input->setWidth(points(fieldWidth));
    input->setPosition(fieldX, points(Utils::scaleHeight(68)));
    input->addEventListener(platform::EventType::Change, *this, [this](platform::Event&) { handleKeyDown(); });
    // Set before the counter is built, because the counter's y and the padding at the end are
    // worked out from the input.
    _messageTextInput = box->addChild(std::move(input));

    auto counter = std::make_unique<KWLabel>(COUNTER_FONT_SIZE, "right", ColorConstants::COLOR_DARK_GRAY);
    counter->setText(std::to_string(MESSAGE_MAX_CHARS));
    counter->setWidth(points(Utils::scaleWidth(50)));
    counter->setPosition(points(boxWidth - Utils::scaleWidth(70)), _messageTextInput->y() + Utils::scaleHeight(6));
    // It lies over the input's corner: taps there still reach the input.
    counter->setTouchable(false);
    _counterLabel = box->addChild(std::move(counter));

    _formBox = addChild(std::move(box));

    // Styled now: the typed lines keep clear of the counter in the input's
    // corner instead of running under it.
    const float counterRoom = _messageTextInput->x() + points(fieldWidth) - _counterLabel->x();
    // Unscaled in a 304-point box, the input ends at 15 + 274 = 289 and the counter starts at 304
    // - 70 = 234, so 55 points stay free. A larger padding already on the input is kept.
    _messageTextInput->setPaddingRight(std::max(_messageTextInput->paddingRight(), counterRoom));
}

void CouponCreateView::buildSendView()
{
    auto view = std::make_unique<platform::DisplayObjectContainer>();
    view->emplaceChild<platform::Image>(_assetManager->getTexture("send_background"));
    auto button = std::make_unique<platform::Button>(_assetManager->getTexture("send_button"));
    button->setPosition(SEND_BUTTON_POSITION.x, SEND_BUTTON_POSITION.y);
    button->addEventListener(platform::EventType::Triggered, *this, [this](platform::Event&) { handleSendTouch(); });
    _sendButton = view->addChild(std::move(button));

    // Measured once background and button are both in, since the container's size follows from
    // them. With the pivot in the middle, the position below sets the view's centre: a view 100
    // high on a 480-point stage is centred at 480 - 50 - 80 = 350 and ends 80 points above the
    // bottom.
    view->setPivotX(points(half(view->width())));
    view->setPivotY(points(half(view->height())));
    view->setPosition(points(half(Constants::stageWidth())),
                      points(Constants::stageHeight() - half(view->height()) - Utils::scaleHeight(80)));
    _sendView = addChild(std::move(view));
}

void CouponCreateView::setupTips()
{
    // The tip is added on every build but opened here only while the stored flag reads false. The
    // flag is written before the tip is shown, so later visits skip it.
    addTip(Loc(Key::TIP_COUPON_1), TIP_POSITION);
    if (!Utils::loadEncryptedBoolean(services().store, StoreKeyConstants::FIRST_RUN_COUPON)) {
        Utils::saveEncryptedBoolean(services().store, StoreKeyConstants::FIRST_RUN_COUPON, true);
        showTips();
    }
}

// Replaces the colour panel on each call but keeps one picture image, swapping its texture. When
// the picture is missing the image is hidden, not removed, so that a later theme can use it again.
void CouponCreateView::showTheme(std::uint32_t color, const std::string& picture)
{
    if (_theme != nullptr) {
        _voucher->disposeChild(std::exchange(_theme, nullptr));
    }
    // Removing the old panel moves the picture down to index 0; inserting the new panel there
    // pushes it back to 1, above the colour and below the borders.
    _theme = _voucher->addChildAt(std::make_unique<SolidColorImage>(color, _voucherWidth, _voucherHeight), 0);

    const auto atlas = _assetManager->getAtlas(ATLAS_THEME_BACKGROUNDS);
    const platform::TexturePtr whole = atlas ? atlas->region(picture) : nullptr;
    if (!whole) {
        platform::DebugConsole::line("CouponCreateView: no theme picture \"" + picture + "\"; the colour alone shows");
        if (_themeBackground != nullptr) {
            _themeBackground->setVisible(false);
        }
        return;
    }
    // The picture's middle, never larger than the voucher.
    const float regionWidth = std::min(points(_voucherWidth), whole->width());
    const float regionHeight = std::min(points(_voucherHeight), whole->height());
    // For a picture 400 wide on a 320-point voucher the cut starts at 200 - 160 = 40. One 200 wide
    // would give 100 - 160, so the clamp keeps the start at 0 and the whole width is used.
    const float regionX = points(std::max(0, half(whole->width()) - half(_voucherWidth)));
    const float regionY = points(std::max(0, half(whole->height()) - half(_voucherHeight)));
    auto region = platform::Texture::fromTexture(whole, {regionX, regionY, regionWidth, regionHeight});
    if (_themeBackground != nullptr) {
        _themeBackground->setTexture(std::move(region));
        _themeBackground->setVisible(true);
    } else {
        _themeBackground = _voucher->addChildAt(std::make_unique<platform::Image>(std::move(region)), 1);
    }
    // A picture smaller than the voucher is centred, with the colour panel showing around it.
    _themeBackground->setPosition(points(half(_voucherWidth) - half(_themeBackground->width())),
                                  points(half(_voucherHeight) - half(_themeBackground->height())));
}

void CouponCreateView::handlePreviewTouch(platform::Event& event, std::size_t theme)
{
    // Only the end of a touch counts, so pressing and moving do not rebuild the theme, and just
    // the first touch of the event is looked at.
    const auto* touch = dynamic_cast<platform::TouchEvent*>(&event);
    if (touch == nullptr || touch->touches().empty() ||
        touch->touches().front().phase() != platform::TouchPhase::Ended || theme >= THEMES.size()) {
        return;
    }
    // The theme already chosen is built again, like any other.
    showTheme(THEMES[theme].color, THEMES[theme].picture);
    _selectedTheme = THEMES[theme].letter;
}

void CouponCreateView::handleKeyDown()
{
    // The Change listener is attached before either pointer is set, so a change during the build
    // ends here.
    if (_messageTextInput == nullptr || _counterLabel == nullptr) {
        return;
    }
    // UTF-16 units, as the input's limit counts them.
    const auto used = static_cast<long long>(platform::Utf16::length(_messageTextInput->text()));
    // The count is signed, so an overlong text gives a negative difference that is raised to 0
    // instead of wrapping. Twenty letters leave 130; one emoji outside the basic plane takes two
    // units and leaves 148.
    _counterLabel->setText(std::to_string(std::max(0LL, MESSAGE_MAX_CHARS - used)));
}

void CouponCreateView::handleSendTouch()
{
    showDialog();
}

void CouponCreateView::showDialog()
{
    // One coupon per send: not while a dialog is open or its coupon is on
    // its way (or has arrived).
    if (_dialog != nullptr || _sending || isDisposed()) {
        return;
    }
    // Covers both no selection and the prompt at index 0; the parent gets an alert in place of the
    // question.
    if (_list->selectedIndex() <= 0) {
        showAlert(Loc(Key::ALERT_NO_REWARD));
        return;
    }
    auto dialog = std::make_unique<Dialog>(services(), Loc(Key::SEND_COUPON) + " " + _childName, Loc(Key::DIALOG_SEND),
                                           Loc(Key::DIALOG_CANCEL));
    dialog->signalCancel.add(*this, [this] { handleSendCancel(); });
    dialog->signalOK.add(*this, [this] { handleSendOK(); });
    _dialog = addChild(std::move(dialog));
}

void CouponCreateView::hideDialog()
{
    if (_dialog == nullptr) {
        return;
    }
    disposeChild(std::exchange(_dialog, nullptr));
}

void CouponCreateView::handleSendCancel()
{
    hideDialog();
}

void CouponCreateView::handleSendOK()
{
    // A second OK of the same dialog finds it gone.
    if (_dialog == nullptr || _sending) {
        return;
    }
    // Closed before the reward is checked again, so an alert is not shown together with the
    // question.
    hideDialog();
    const platform::ListItem* reward = _list->selectedItem();
    if (_list->selectedIndex() <= 0 || reward == nullptr) {
        showAlert(Loc(Key::ALERT_NO_REWARD));
        return;
    }
    auto coupon = std::make_shared<RewardVO>();
    coupon->themeID = _selectedTheme;
    coupon->message = _messageTextInput->text();
    coupon->rewardText = reward->text(REWARD_TEXT_FIELD);
    // Set before the dispatch: a listener that reports a failure at once calls enableSend inside
    // it, and setting the flag afterwards would undo that and leave the send button blocked.
    _sending = true;
    signalSendReward.dispatch(std::move(coupon));
}

// The one place that clears _sending; until it runs, showDialog and handleSendOK return early.
void CouponCreateView::enableSend()
{
    _sending = false;
}

void CouponCreateView::updateChildName(std::string childName)
{
    // Read when a dialog is built, so a dialog already open keeps the name it was made with.
    _childName = std::move(childName);
}

void CouponCreateView::showRating()
{
    if (_rating != nullptr || isDisposed()) {
        return;
    }
    auto rating = std::make_unique<DialogRating>(services(), Loc(Key::RATING_MESSAGE), Loc(Key::RATING_YES),
                                                 Loc(Key::RATING_NO), Loc(Key::RATING_LATER));
    rating->signalOK.add(*this, [this] { handleRatingOK(); });
    rating->signalCancel.add(*this, [this] { handleRatingCancel(); });
    rating->signalLater.add(*this, [this] { handleRatingLater(); });
    _rating = addChild(std::move(rating));
}

void CouponCreateView::handleRatingOK()
{
    answerRating(true, false);
}

void CouponCreateView::handleRatingCancel()
{
    answerRating(false, true);
}

void CouponCreateView::handleRatingLater()
{
    answerRating(false, false);
}

// Yes arrives as true/false, no as false/true and later as false/false, so two flags tell three
// answers apart. They are stored before hideRating, whose signal tells listeners to read them.
void CouponCreateView::answerRating(bool rating, bool neverShowAgain)
{
    // A second tap finds the dialog gone.
    if (_rating == nullptr) {
        return;
    }
    isRating = rating;
    isNeverShowAgain = neverShowAgain;
    hideRating();
}

void CouponCreateView::hideRating()
{
    if (_rating == nullptr) {
        return;
    }
    // The pointer is cleared and the dialog disposed before the signal goes out, so a listener
    // finds rating() null.
    disposeChild(std::exchange(_rating, nullptr));
    signalRatingHideComplete.dispatch();
}

CouponCreateView::HookResult CouponCreateView::onHideHook(bool reversed)
{
    // The list is null when the screen is hidden before the form was built.
    if (_list != nullptr) {
        _list->closeList();
    }
    return slideOut(reversed);
}

void CouponCreateView::dispose()
{
    // The dialogs go with the other children.
    _dialog = nullptr;
    // With both pointers cleared before the base disposes the children, a later hideDialog or
    // hideRating returns early and no rating signal follows. As a null pointer no longer says that
    // a dialog may open, showDialog and showRating also test isDisposed.
    _rating = nullptr;
    ScreenView::dispose();
}

} // namespace kwibo
