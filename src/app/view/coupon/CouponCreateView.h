#pragma once

#include "app/model/reward/RewardVO.h"
#include "app/view/general/ScreenView.h"
#include "app/view/locale/LocaleKeyConstants.h"
#include "platform/display/Point.h"
#include "platform/signals/Signal.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace kwibo::platform {
class Button;
class DisplayObjectContainer;
class Event;
class Image;
class PickerList;
} // namespace kwibo::platform

namespace kwibo {

class Dialog;
class DialogRating;
class DottedBox;
class KWLabel;
class KWTextInput;
class SolidColorImage;

// The coupon the parent sends the active child: one of four voucher
// themes, a reward from a fixed list and an optional message of up to 150
// UTF-16 units. The send asks first in a dialog; the view talks to its
// mediator through its two signals and is told the outcome through
// enableSend and showRating.
//
// A coupon goes out once: from the dialog's OK until the mediator reports a
// failure (enableSend), the send button opens no dialog, and after a
// success it never does again. The form keeps its theme, reward and
// message through a failed send.
class CouponCreateView : public ScreenView {
public:
    static constexpr const char* FOLDER = "voucher";
    static constexpr const char* ATLAS_THEME_BACKGROUNDS = "theme_backgrounds";
    static constexpr int MESSAGE_MAX_CHARS = 150;
    // The least room between the reward picker and the message input.
    static constexpr int PICKER_GAP = 2;
    // The counter's font size in stage points, on every screen.
    static constexpr int COUNTER_FONT_SIZE = 20;
    // Where the first-run tip points, on the 320 x 480 design.
    static constexpr platform::Point TIP_POSITION{60, 96};
    // Where the send button sits in the send view, unscaled.
    static constexpr platform::Point SEND_BUTTON_POSITION{29, 32};
    // The field of a reward item that both the picker and the coupon show.
    static constexpr const char* REWARD_TEXT_FIELD = "text";

    struct Theme {
        const char* buttonTexture;
        const char* letter;
        std::uint32_t color;
        const char* picture;
    };
    // Left to right; the first is applied when the screen is built.
    static constexpr std::array<Theme, 4> THEMES{{
        {"button_theme_cloud", "a", 0xADE2FA, "clouds"},
        {"button_theme_present", "b", 0xF7B139, "presents"},
        {"button_theme_heart", "c", 0xF27994, "hearts"},
        {"button_theme_flower", "d", 0x8FCA70, "flowers"},
    }};
    // The reward list's locale keys; the first is the prompt and counts as
    // nothing chosen.
    static constexpr std::array<const char*, 8> REWARD_KEYS{
        LocaleKeyConstants::COUPON_REWARD_1, LocaleKeyConstants::COUPON_REWARD_2, LocaleKeyConstants::COUPON_REWARD_3,
        LocaleKeyConstants::COUPON_REWARD_4, LocaleKeyConstants::COUPON_REWARD_5, LocaleKeyConstants::COUPON_REWARD_6,
        LocaleKeyConstants::COUPON_REWARD_7, LocaleKeyConstants::COUPON_REWARD_8,
    };

    explicit CouponCreateView(const ViewServices& services);
    ~CouponCreateView() override;

    void dispose() override;

    // The active child's first name, for the send dialog's question.
    void updateChildName(std::string childName);
    const std::string& childName() const { return _childName; }

    // The send failed: the send button takes a new send, with the form as
    // it was.
    void enableSend();
    // From the dialog's OK until enableSend.
    bool isSending() const { return _sending; }

    // Adds the rating question; nothing while one is up.
    void showRating();

    // Null until built.
    platform::DisplayObjectContainer* voucher() const { return _voucher; }
    SolidColorImage* themePanel() const { return _theme; }
    platform::Image* themeBackground() const { return _themeBackground; }
    platform::Button* themeButton(std::size_t index) const { return index < 4 ? _themeButtons[index] : nullptr; }
    DottedBox* formBox() const { return _formBox; }
    platform::PickerList* list() const { return _list; }
    KWTextInput* messageTextInput() const { return _messageTextInput; }
    KWLabel* counterLabel() const { return _counterLabel; }
    platform::DisplayObjectContainer* sendView() const { return _sendView; }
    platform::Button* sendButton() const { return _sendButton; }
    // Null while none is open.
    Dialog* dialog() const { return _dialog; }
    DialogRating* rating() const { return _rating; }
    const std::string& selectedTheme() const { return _selectedTheme; }

    // The last answer of the rating dialog.
    bool isRating = false;
    bool isNeverShowAgain = false;

    // The parent confirmed the send dialog.
    platform::Signal<std::shared_ptr<RewardVO>> signalSendReward;
    // The rating dialog was answered and removed; the two flags hold the answer.
    platform::Signal<> signalRatingHideComplete;

protected:
    void onInitCompleteHook() override;
    HookResult onShowHook(bool reversed) override { return slideIn(reversed); }
    // An open reward list leaves with the screen instead of staying over
    // the next one until this screen is disposed.
    HookResult onHideHook(bool reversed) override;

private:
    void buildVoucher();
    void buildThemeButtons();
    void buildForm();
    void buildSendView();
    void setupTips();
    void showTheme(std::uint32_t color, const std::string& picture);
    void handlePreviewTouch(platform::Event& event, std::size_t theme);
    void handleKeyDown();
    void handleSendTouch();
    void showDialog();
    void hideDialog();
    void handleSendCancel();
    void handleSendOK();
    void handleRatingOK();
    void handleRatingCancel();
    void handleRatingLater();
    void answerRating(bool rating, bool neverShowAgain);
    void hideRating();

    SolidColorImage* _theme = nullptr;
    platform::Image* _themeBackground = nullptr;
    std::array<platform::Button*, 4> _themeButtons{};
    platform::DisplayObjectContainer* _sendView = nullptr;
    platform::Button* _sendButton = nullptr;
    platform::DisplayObjectContainer* _voucher = nullptr;
    DottedBox* _formBox = nullptr;
    platform::PickerList* _list = nullptr;
    KWTextInput* _messageTextInput = nullptr;
    KWLabel* _counterLabel = nullptr;
    Dialog* _dialog = nullptr;
    std::string _selectedTheme;
    std::string _childName;
    DialogRating* _rating = nullptr;
    bool _sending = false;
    // The voucher's size: the stage's width, and its height less the bar and 40 design points.
    int _voucherWidth = 0;
    int _voucherHeight = 0;
};

} // namespace kwibo
