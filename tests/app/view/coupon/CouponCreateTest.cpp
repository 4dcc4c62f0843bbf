/*
 * Runs the coupon screen inside a complete app and checks what the parent sees and what leaves the
 * screen: taps, typed text and web replies go in, while widgets, recorded coupons, bus events and
 * tracked events are read back. The fixture builds the app on first use, and its open() stores the
 * screen the small helpers act on, so it has to run before them. A coupon passes from a chosen
 * reward through the send dialog to the web service, where it stays pending until the test calls
 * replySuccess or replyFailure. Time moves on through settle(), which lets dialogs load, alerts
 * run out and slides end.
 */
#include "app/view/coupon/CouponCreateView.h"

#include "app/model/constants/ReviewConstants.h"
#include "app/theme/KWButtonDialog.h"
#include "app/theme/KWButtonNavigation.h"
#include "app/theme/KWLabel.h"
#include "app/theme/KWTextInput.h"
#include "app/view/components/Alert.h"
#include "app/view/components/Dialog.h"
#include "app/view/components/DialogRating.h"
#include "app/view/components/Tip.h"
#include "app/view/coupon/CouponWorld.h"
#include "app/view/locale/Globals.h"
#include "app/view/utils/DottedBox.h"
#include "app/view/utils/SolidColorImage.h"
#include "platform/device/DeviceInfo.h"
#include "platform/display/Image.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/files/Directories.h"
#include "platform/files/FileSystem.h"
#include "platform/input/PickerList.h"
#include "platform/input/PickerListItemRenderer.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kwibo {
namespace {

using testing::CouponWorld;

// The coupon screen's texts: every reward a word of its own.
constexpr const char* kLocale = "KEY;TEXT\r\n"
                                "COUPON_TITLE;Encourage\r\n"
                                "COUPON_REWARD_1;Choose a reward\r\n"
                                "COUPON_REWARD_2;Well done\r\n"
                                "COUPON_REWARD_3;Great work\r\n"
                                "COUPON_REWARD_4;Keep going\r\n"
                                "COUPON_REWARD_5;Ice cream\r\n"
                                "COUPON_REWARD_6;Pancakes\r\n"
                                "COUPON_REWARD_7;A film\r\n"
                                "COUPON_REWARD_8;Nothing this time\r\n"
                                "PERSONAL_MESSAGE;Your message\r\n"
                                "ALERT_NO_REWARD;Choose a reward first\r\n"
                                "SEND_COUPON;Send the coupon to\r\n"
                                "DIALOG_SEND;Send\r\n"
                                "DIALOG_CANCEL;Cancel\r\n"
                                "COUPON_SENT;Coupon sent to\r\n"
                                "WEBSERVICE_FAILED;No connection\r\n"
                                "RATING_MESSAGE;Rate us in the App Store!\r\n"
                                "RATING_YES;Yes\r\n"
                                "RATING_NO;No\r\n"
                                "RATING_LATER;Later\r\n"
                                "TIP_COUPON_1;Your child sees the coupon at the next login\r\n";

// A character outside the basic plane: two UTF-16 units.
constexpr const char* kRocket = "\xF0\x9F\x9A\x80";

// Repeats bytes, not characters: 74 rockets are 296 bytes but 148 UTF-16 units. Zero or negative
// times give an empty string.
std::string repeat(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

// Holds at most one app. Tests that walk a table over several apps replace it through make() or
// fresh(); the others stay on one app, so what it has stored carries over from one visit of the
// screen to the next.
class CouponCreateTest : public ::testing::Test {
protected:
    // An app whose locale table holds `texts_`, replacing the one before:
    // one runtime at a time.
    template <typename... Args> CouponWorld& make(Args&&... args)
    {
        // Dropped first, because the pointer came from the app destroyed on the next line.
        view_ = nullptr;
        world_.reset();
        // The arguments go straight to the app's constructor: none, a width and height, or those
        // two and a market.
        CouponWorld& made = world_.emplace(std::forward<Args>(args)...);
        // Loaded before any screen is opened, so a view built later finds these texts. Changing
        // texts_ afterwards has no effect until the next make().
        made.shell().context().locale().load(texts_);
        return made;
    }
    // A new app for each row of a table.
    CouponWorld& fresh() { return make(); }
    // Builds the app on the first call and returns the same one after that, so a test which needs
    // other texts or another size has to call make() itself.
    CouponWorld& world() { return world_ ? *world_ : make(); }

    // Opens the screen on the current app and points view_ at it. Calling it again after the
    // screen was left gives a new view; references from the earlier call belong to the old visit.
    // The check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    CouponCreateView& open()
    {
        view_ = world().open();
        EXPECT_NE(view_, nullptr);
        return *view_;
    }

    // Sets the index directly, without opening the picker's list. Index 0 is the prompt; 1 to 7
    // are rewards.
    void chooseReward(int index) { view_->list()->setSelectedIndex(index); }
    void tapSend() { world().tapCentre(*view_->sendButton()); }
    void tapTheme(std::size_t index) { world().tapCentre(*view_->themeButton(index)); }
    // The send dialog built (its folder in) and its OK or cancel tapped.
    void answerDialog(bool ok)
    {
        // A failed ASSERT in a helper leaves only the helper, and the test goes on after the call,
        // so a missing dialog can bring further failures behind it.
        ASSERT_NE(view_->dialog(), nullptr);
        world().settle(0.5);
        // The buttons are reached only once the dialog is built; right after the send tap it
        // exists but is still loading.
        ASSERT_TRUE(view_->dialog()->isBuilt());
        Dialog* dialog = view_->dialog();
        world().tapCentre(ok ? *dialog->okButton() : *dialog->cancelButton());
    }
    // A reward chosen, send tapped and the dialog confirmed.
    void send(int reward = 4)
    {
        // The default, 4, is "Ice cream ". Index 0 would raise the alert and leave no dialog to
        // answer. The helper returns with the request still pending, so the test decides the
        // reply.
        chooseReward(reward);
        tapSend();
        answerDialog(true);
    }
    // Gives null when no alert is on show, which some tests check for.
    Alert* alert() { return world().harness().findFirst<Alert>(); }
    std::string alertText()
    {
        // No alert reads as an empty text, so comparing with a full message also proves that an
        // alert is up.
        Alert* up = alert();
        return up != nullptr ? up->text() : "";
    }
    // The alert read and closed by a tap.
    void closeAlert()
    {
        ASSERT_NE(alert(), nullptr);
        // Half a second is well short of the 2.2 seconds after which a success alert is expected
        // to have gone without a tap.
        world().settle(0.5);
        world().tapCentre(*alert());
    }

    // What each app's locale table holds.
    std::string texts_ = kLocale;
    // Empty until world() or make() is first called.
    std::optional<CouponWorld> world_;
    // Not owned. Null until open() runs and again after each make(), so tests that call fresh() or
    // make() keep a view pointer of their own.
    CouponCreateView* view_ = nullptr;
};

TEST_F(CouponCreateTest, TheBuildLaysTheFormOutOnTheDesignScreen)
{
    auto& view = open();
    EXPECT_FLOAT_EQ(view.y(), 50.0f);
    EXPECT_FLOAT_EQ(view.voucher()->y(), 8.0f);
    EXPECT_FLOAT_EQ(view.voucher()->width(), 320.0f);
    EXPECT_FLOAT_EQ(view.voucher()->height(), 390.0f);
    EXPECT_FLOAT_EQ(view.themePanel()->width(), 320.0f);
    EXPECT_FLOAT_EQ(view.themePanel()->height(), 390.0f);
    // Four columns of 320 / 4 = 80 points with the button in the middle of each: 40 + 80 * i, so
    // the last is 40 + 240 = 280. The x values are centres because the pivot is half the width.
    const float centres[] = {40, 120, 200, 280};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto* button = view.themeButton(i);
        EXPECT_FLOAT_EQ(button->x(), centres[i]);
        EXPECT_FLOAT_EQ(button->y(), 36.0f);
        EXPECT_FLOAT_EQ(button->pivotX(), button->width() / 2.0f);
        EXPECT_NE(button->filter(), nullptr);
    }
    // Margins of 8 on both sides: 8 + 304 + 8 = 320, the voucher's width.
    EXPECT_FLOAT_EQ(view.formBox()->x(), 8.0f);
    EXPECT_FLOAT_EQ(view.formBox()->y(), 120.0f);
    EXPECT_FLOAT_EQ(view.formBox()->width(), 304.0f);
    EXPECT_FLOAT_EQ(view.formBox()->height(), 150.0f);
    // The picker and the message input share their left edge and width: 15 + 274 + 15 = 304, the
    // width of the form box.
    for (const platform::DisplayObject* field :
         std::vector<const platform::DisplayObject*>{view.list(), view.messageTextInput()}) {
        EXPECT_FLOAT_EQ(field->x(), 15.0f);
        EXPECT_FLOAT_EQ(field->width(), 274.0f);
    }
    EXPECT_FLOAT_EQ(view.list()->y(), 24.0f);
    EXPECT_FLOAT_EQ(view.messageTextInput()->y(), 68.0f);
    EXPECT_FLOAT_EQ(view.messageTextInput()->height(), 70.0f);
    EXPECT_TRUE(view.messageTextInput()->isMultiline());
    EXPECT_EQ(view.messageTextInput()->prompt(), "Your message");
    // The counter's right edge is 234 + 50 = 284, five points inside the input's right edge at 15
    // + 274 = 289. Its text is right-aligned, so the digits keep to that edge as the number gets
    // shorter.
    EXPECT_FLOAT_EQ(view.counterLabel()->x(), 234.0f);
    EXPECT_FLOAT_EQ(view.counterLabel()->y(), 74.0f);
    EXPECT_FLOAT_EQ(view.counterLabel()->width(), 50.0f);
    // The counter shows what is left, not what is used, so an empty message reads 150.
    EXPECT_EQ(view.counterLabel()->text(), "150");
    EXPECT_EQ(view.counterLabel()->size(), 20);
    EXPECT_EQ(view.counterLabel()->textFormatAlign(), "right");
    // The send view's middle, 80 points above the view's bottom edge less half its height.
    auto* send = view.sendView();
    // Half of 320. For y, the height is cut to a whole number and halved without a remainder: a
    // send view 101 high would stand at 480 - 50 - 80 = 350.
    EXPECT_FLOAT_EQ(send->x(), 160.0f);
    // NOLINTNEXTLINE(bugprone-integer-division): whole-pixel halves, as the view lays them out
    EXPECT_FLOAT_EQ(send->y(), static_cast<float>(480 - static_cast<int>(send->height()) / 2 - 80));
    EXPECT_FLOAT_EQ(view.sendButton()->x(), 29.0f);
    EXPECT_FLOAT_EQ(view.sendButton()->y(), 32.0f);
}

TEST_F(CouponCreateTest, ThePickerStartsOnThePromptWithEveryRewardFollowedByABlank)
{
    auto& view = open();
    auto* list = view.list();
    // The prompt is COUPON_REWARD_1 at index 0, so index n shows COUPON_REWARD_(n+1): index 4 is
    // COUPON_REWARD_5, "Ice cream". It is an ASSERT because the loop below reads all eight labels.
    ASSERT_EQ(list->numItems(), 8);
    EXPECT_EQ(list->selectedIndex(), 0);
    // The blank at the end is part of the label and travels with it: the same string turns up in
    // the sent coupon and in the tracked event.
    const std::vector<std::string> texts = {"Choose a reward ", "Well done ", "Great work ", "Keep going ",
                                            "Ice cream ",       "Pancakes ",  "A film ",     "Nothing this time "};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(list->itemLabel(i), texts[static_cast<std::size_t>(i)]);
    }
    // The theme before any button has been tapped.
    EXPECT_EQ(view.selectedTheme(), "a");
    EXPECT_EQ(view.childName(), CouponWorld::CHILD_NAME);
}

TEST_F(CouponCreateTest, EachThemeButtonShowsItsColourAndTheMiddleOfItsPicture)
{
    auto& view = open();
    // The picture offsets centre the voucher in each picture: (384 - 320) / 2 = 32 across and (560
    // - 390) / 2 = 85 down. The second column and row of the atlas start at 385 and 561, one pixel
    // past the first picture. So "d", right and below, starts at 417, 646.
    struct Row {
        std::size_t button;
        const char* letter;
        std::uint32_t color;
        // Where its picture lies in the atlas image, in pixels at 1x.
        float pictureX, pictureY;
    };
    // Pictures of 384 x 560 points; the voucher's 320 x 390 middle of each.
    const std::vector<Row> rows = {
        {3, "d", 0x8FCA70, 385 + 32, 561 + 85},
        {1, "b", 0xF7B139, 385 + 32, 85},
        {2, "c", 0xF27994, 32, 561 + 85},
        {0, "a", 0xADE2FA, 32, 85},
        {0, "a", 0xADE2FA, 32, 85},
    };
    // The screen opens on "a", so going through d, b, c and a makes each of the first four taps a
    // real change. The fifth taps the theme that is already chosen.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.letter);
        // Kept only to compare addresses; it is not read after the tap has replaced the panel.
        SolidColorImage* before = view.themePanel();
        tapTheme(row.button);
        EXPECT_EQ(view.selectedTheme(), row.letter);
        // A new panel every time, the same theme too.
        EXPECT_NE(view.themePanel(), before);
        // The new panel has to go back to the bottom and the picture directly above it. Added at
        // the end instead, they would cover the borders.
        EXPECT_EQ(view.voucher()->childIndex(view.themePanel()), 0);
        // The mask leaves the three colour bytes. A texture that is not of one colour gives 0,
        // which matches no row and so fails.
        EXPECT_EQ(view.themePanel()->texture()->uniformColor().value_or(0) & 0xFFFFFF, row.color);
        auto* picture = view.themeBackground();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(view.voucher()->childIndex(picture), 1);
        EXPECT_FLOAT_EQ(picture->width(), 320.0f);
        EXPECT_FLOAT_EQ(picture->height(), 390.0f);
        EXPECT_FLOAT_EQ(picture->x(), 0.0f);
        EXPECT_FLOAT_EQ(picture->y(), 0.0f);
        // The region is in pixels of the whole atlas image, so this proves which picture is used
        // and which part of it, while x and y above only place it on the voucher.
        EXPECT_FLOAT_EQ(picture->texture()->pixelRegion().x, row.pictureX);
        EXPECT_FLOAT_EQ(picture->texture()->pixelRegion().y, row.pictureY);
    }
    // Only one panel and one picture under the borders.
    EXPECT_EQ(view.voucher()->numChildren(), 4);

    // After five taps the coupon must carry the theme tapped last.
    send(2);
    world().web().replySuccess();
    ASSERT_EQ(world().web().coupons.size(), 1u);
    EXPECT_EQ(world().web().coupons[0].themeID, "a");
}

TEST_F(CouponCreateTest, ThePromptAsRewardGivesAnAlertAndNoDialog)
{
    auto& view = open();
    // Nothing was chosen, so the picker is still at index 0.
    tapSend();
    EXPECT_EQ(view.dialog(), nullptr);
    EXPECT_EQ(alertText(), "Choose a reward first");
    EXPECT_TRUE(world().web().coupons.empty());
    // No event on the bus either: the tap stops in the view, before anything is submitted.
    EXPECT_EQ(world().count(EventConstants::SUBMIT_REWARD), 0u);
}

TEST_F(CouponCreateTest, ConfirmedCouponsCarryThemeMessageAndRewardAsChosen)
{
    // One row is one full send. The expected value lists theme, message and reward text in that
    // order, the reward with its trailing blank.
    struct Row {
        const char* what;
        std::size_t theme;
        int reward;
        std::string message;
        RewardVO expected;
    };
    const std::vector<Row> rows = {
        {"an empty message", 1, 4, "", {"b", "", "Ice cream "}},
        {"no reward at all, a valid choice", 3, 7, "Proud of you", {"d", "Proud of you", "Nothing this time "}},
        {"a message of two lines", 2, 1, "Line one\nline two", {"c", "Line one\nline two", "Well done "}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A new app for each row keeps coupons[0] the row's own. It also leaves view_ null, so the
        // steps below use the local view and not the fixture's helpers.
        CouponWorld& app = fresh();
        auto* view = app.open();
        ASSERT_NE(view, nullptr);
        app.tapCentre(*view->themeButton(row.theme));
        view->list()->setSelectedIndex(row.reward);
        view->messageTextInput()->setText(row.message);
        app.tapCentre(*view->sendButton());
        ASSERT_NE(view->dialog(), nullptr);
        EXPECT_EQ(view->dialog()->text(), "Send the coupon to Anna");
        // The dialog's buttons can be tapped only after its folder has loaded.
        app.settle(0.5);
        app.tapCentre(*view->dialog()->okButton());
        // The dialog is gone and the loader is up as soon as OK is tapped, before any reply has
        // come.
        EXPECT_EQ(view->dialog(), nullptr);
        EXPECT_TRUE(view->isLoaderShowing());
        ASSERT_EQ(app.web().coupons.size(), 1u);
        const RewardVO& sent = app.web().coupons[0];
        EXPECT_EQ(sent.themeID, row.expected.themeID);
        EXPECT_EQ(sent.message, row.expected.message);
        EXPECT_EQ(sent.rewardText, row.expected.rewardText);
        // The model already holds the reward while the request is pending.
        ASSERT_NE(app.rewards().reward(), nullptr);
        EXPECT_EQ(app.rewards().reward()->rewardText, row.expected.rewardText);
    }
}

TEST_F(CouponCreateTest, CancelClosesTheDialogAndKeepsTheForm)
{
    auto& view = open();
    // Theme, reward and message all differ from the values of a newly opened form ("a", 0 and
    // empty), so a form that was reset would show in the checks after the cancel.
    tapTheme(2);
    chooseReward(5);
    view.messageTextInput()->setText("Hi");
    tapSend();
    answerDialog(false);
    EXPECT_EQ(view.dialog(), nullptr);
    EXPECT_EQ(world().harness().findFirst<Dialog>(), nullptr);
    EXPECT_TRUE(world().web().coupons.empty());
    EXPECT_EQ(view.selectedTheme(), "c");
    EXPECT_EQ(view.list()->selectedIndex(), 5);
    EXPECT_EQ(view.messageTextInput()->text(), "Hi");
    // And the send button works again.
    tapSend();
    EXPECT_NE(view.dialog(), nullptr);
}

TEST_F(CouponCreateTest, QuickTapsAndTapsWhileTheDialogLoadsMakeOneDialogAndOneCoupon)
{
    auto& view = open();
    chooseReward(3);
    tapSend();
    // Remembered to show after the extra taps that the dialog is still the same object and not a
    // replacement.
    Dialog* first = view.dialog();
    ASSERT_NE(first, nullptr);
    // The dialog exists from the tap on but is not built yet; the extra taps below fall into this
    // gap.
    EXPECT_FALSE(first->isBuilt());
    // The dialog's folder still loads: the send button itself is tapped again.
    view.sendButton()->dispatchEvent(platform::Event(platform::EventType::Triggered));
    tapSend();
    world().settle(0.5);
    // Checked after loading has had time to end, so a second dialog that was merely late would be
    // found as well.
    EXPECT_EQ(view.dialog(), first);
    EXPECT_EQ(world().harness().findAll<Dialog>().size(), 1u);

    // OK twice on the same dialog: the second finds it gone.
    first->signalOK.dispatch();
    EXPECT_EQ(view.dialog(), nullptr);
    EXPECT_EQ(world().web().coupons.size(), 1u);
    EXPECT_EQ(world().count(EventConstants::SUBMIT_REWARD), 1u);
}

TEST_F(CouponCreateTest, AfterOKTheSendButtonWaitsForTheReplyAndIsDoneAfterASuccess)
{
    auto& view = open();
    send(3);
    ASSERT_EQ(world().web().coupons.size(), 1u);
    // Set from the OK on. Of the two replies only a failure clears it, as the next test shows.
    EXPECT_TRUE(view.isSending());

    // The reply is on its way: a tap opens nothing and sends nothing.
    view.sendButton()->dispatchEvent(platform::Event(platform::EventType::Triggered));
    EXPECT_EQ(view.dialog(), nullptr);
    // Even a coupon that reaches the mediator is not sent twice.
    view.signalSendReward.dispatch(std::make_shared<RewardVO>(RewardVO{"a", "", "Well done "}));
    // The signal was dispatched past the button and the dialog, so this covers the guard behind
    // the view, not the one in the view.
    EXPECT_EQ(world().web().coupons.size(), 1u);

    world().web().replySuccess();
    // A success does not free the button: the coupon is done, and another tap must not send it
    // again.
    EXPECT_TRUE(view.isSending());
    view.sendButton()->dispatchEvent(platform::Event(platform::EventType::Triggered));
    EXPECT_EQ(view.dialog(), nullptr);
    view.signalSendReward.dispatch(std::make_shared<RewardVO>(RewardVO{"a", "", "Well done "}));
    EXPECT_EQ(world().web().coupons.size(), 1u);
    // The two coupons dispatched by hand left no event either, so they were dropped before being
    // submitted.
    EXPECT_EQ(world().count(EventConstants::SUBMIT_REWARD), 1u);
}

TEST_F(CouponCreateTest, AFailedSendKeepsTheFormAndTheNextSendGoesOutOnce)
{
    auto& view = open();
    tapTheme(1);
    // "Go " takes three units and the rocket two, so the counter further down must read 150 - 5 =
    // 145.
    view.messageTextInput()->setText(std::string("Go ") + kRocket);
    send(5);
    // Status 0 and no message: the alert falls back to the WEBSERVICE_FAILED text.
    world().web().replyFailure(0, std::nullopt);
    EXPECT_FALSE(view.isLoaderShowing());
    // A transport failure without a message still says something.
    EXPECT_EQ(alertText(), "No connection");
    // The failure frees the button, which the second send below depends on.
    EXPECT_FALSE(view.isSending());
    EXPECT_EQ(view.selectedTheme(), "b");
    EXPECT_EQ(view.list()->selectedIndex(), 5);
    EXPECT_EQ(view.messageTextInput()->text(), std::string("Go ") + kRocket);
    EXPECT_EQ(view.counterLabel()->text(), "145");
    closeAlert();
    // With this status the parent stays on the form after closing the alert.
    EXPECT_EQ(world().count(EventConstants::CHANGE_SCREEN), 0u);
    EXPECT_EQ(world().navigator().currentScreen(), &view);

    // Sent again without touching the form, so the second coupon proves that the kept values are
    // the ones used.
    tapSend();
    answerDialog(true);
    // The list also keeps the failed attempt, so the new coupon is at index 1.
    ASSERT_EQ(world().web().coupons.size(), 2u);
    EXPECT_EQ(world().web().coupons[1].themeID, "b");
    EXPECT_EQ(world().web().coupons[1].message, std::string("Go ") + kRocket);
    EXPECT_EQ(world().web().coupons[1].rewardText, "Pancakes ");

    // The server's own message this time; the second attempt is handled once.
    world().web().replyFailure(1, "Try again tomorrow");
    EXPECT_EQ(alertText(), "Try again tomorrow");
    // A second reply to a request already answered must neither change the alert nor put another
    // on top of it.
    world().web().replyFailure(1, "A second report of the same failure");
    EXPECT_EQ(alertText(), "Try again tomorrow");
    EXPECT_EQ(world().harness().findAll<Alert>().size(), 1u);
    // Failed sends are not tracked.
    EXPECT_TRUE(world().events().empty());
}

TEST_F(CouponCreateTest, AFailureWithStatusTwoReturnsToTheLoginScreenAfterTheAlert)
{
    open();
    send();
    // Status 2 is the case that leads to the login screen; statuses 0 and 1 in the test before
    // leave the form open.
    world().web().replyFailure(2, "Please log in again");
    EXPECT_EQ(alertText(), "Please log in again");
    // The change waits for the alert to be closed, otherwise the parent would lose the message
    // with the screen.
    EXPECT_EQ(world().count(EventConstants::CHANGE_SCREEN), 0u);
    closeAlert();
    ASSERT_EQ(world().screens.size(), 1u);
    const auto& login = *world().screens[0];
    EXPECT_EQ(login.id, ScreenConstants::SCREEN_LOGIN);
    EXPECT_EQ(world().navigator().currentScreenVO()->id, ScreenConstants::SCREEN_LOGIN);
    // The screen's data must hold a string; std::get throws for any other alternative.
    EXPECT_EQ(std::get<std::string>(login.data), "LOGIN");
    // Compared as one list so that a failure prints all six flags. Only firstInStack is set: the
    // login screen starts a new stack, with no back button, navigation, side menu, reward or tips.
    EXPECT_EQ((std::vector<bool>{login.backEnabled, login.navEnabled, login.firstInStack, login.sideMenuEnabled,
                                 login.rewardEnabled, login.tipsEnabled}),
              (std::vector<bool>{false, false, true, false, false, false}));
}

TEST_F(CouponCreateTest, ASentCouponIsCountedOnceWithItsThemeAndRewardThenThankedForByName)
{
    auto& view = open();
    tapTheme(1);
    send(4);
    // Tapping OK is not counted; only the successful reply is.
    EXPECT_TRUE(world().events().empty());
    world().web().replySuccess();
    const auto events = world().events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].category, "/APP/METER/COUPON_CREATE");
    EXPECT_EQ(events[0].action, GAConstants::EVT_REWARD_SENT);
    // The theme letter, an underscore and the reward text with its trailing blank: "b" + "_" +
    // "Ice cream ".
    EXPECT_EQ(events[0].label, "b_Ice cream ");
    EXPECT_FALSE(view.isLoaderShowing());
    EXPECT_EQ(alertText(), "Coupon sent to Anna");
    // Nothing more until the parent has read it.
    EXPECT_EQ(view.rating(), nullptr);
    EXPECT_EQ(world().count(EventConstants::BACK_SCREEN), 0u);
    // No tap here: the alert runs out within this time and the rating dialog follows it.
    world().settle(2.2);
    EXPECT_EQ(alert(), nullptr);
    EXPECT_NE(view.rating(), nullptr);
}

TEST_F(CouponCreateTest, TheRatingDialogsThreeAnswersAndTheStorePage)
{
    // An empty stored means that nothing may be written under the rating key. opened lists the
    // store pages the browser was sent to, none for "no" and "later".
    struct Row {
        const char* what;
        const char* manufacturer;
        int button; // 0 yes, 1 no, 2 later
        bool isRating, isNeverShowAgain;
        std::optional<bool> stored;
        std::vector<std::string> opened;
    };
    const std::vector<Row> rows = {
        {"yes on iOS", "iOS Apple", 0, true, false, true, {ReviewConstants::REVIEW_APPLE}},
        {"yes on Android", "Android Samsung", 0, true, false, true, {ReviewConstants::REVIEW_GOOGLE}},
        {"yes elsewhere", "Linux Desktop", 0, true, false, true, {ReviewConstants::REVIEW_APPLE}},
        {"no", "iOS Apple", 1, false, true, true, {}},
        {"later", "iOS Apple", 2, false, false, std::nullopt, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CouponWorld& app = fresh();
        // After the app: a new one starts from the device's defaults.
        platform::DeviceInfo::setManufacturer(row.manufacturer);
        auto* view = app.open();
        ASSERT_NE(view, nullptr);
        view->list()->setSelectedIndex(2);
        app.tapCentre(*view->sendButton());
        app.settle(0.5);
        app.tapCentre(*view->dialog()->okButton());
        app.web().replySuccess();
        // Sees the thank-you alert out, after which the rating dialog is up.
        app.settle(2.2);
        DialogRating* rating = view->rating();
        ASSERT_NE(rating, nullptr);
        app.settle(0.5);
        ASSERT_TRUE(rating->isBuilt());
        // In the order of Row::button, so 0, 1 and 2 pick yes, no and later. Filled only after
        // isBuilt() has been checked.
        KWButtonDialog* buttons[] = {rating->okButton(), rating->cancelButton(), rating->laterButton()};
        app.tapCentre(*buttons[row.button]);
        EXPECT_EQ(view->rating(), nullptr);
        EXPECT_EQ(view->isRating, row.isRating);
        EXPECT_EQ(view->isNeverShowAgain, row.isNeverShowAgain);
        // The stored flag means answered, not liked: "no" stores true just as "yes" does. For
        // "later" the raw string is looked up, because reading a boolean gives false for a missing
        // key too and could not tell the two apart.
        if (row.stored) {
            EXPECT_TRUE(Utils::loadEncryptedBoolean(world().harness().runtime().store(), StoreKeyConstants::RATING));
        } else {
            EXPECT_FALSE(
                Utils::loadEncryptedString(world().harness().runtime().store(), StoreKeyConstants::RATING).has_value());
        }
        // Only an Android device gets the Google page; the desktop row shows that everything else
        // falls back to Apple's.
        EXPECT_EQ(app.browser.opened, row.opened);
        // Each of the three answers leaves the screen, and exactly once.
        EXPECT_EQ(app.count(EventConstants::BACK_SCREEN), 1u);
        app.settle();
        EXPECT_EQ(app.navigator().currentScreenVO()->id, ScreenConstants::SCREEN_METER);
        // Only the meter screen is left on the stack.
        EXPECT_EQ(app.navigator().stackSize(), 1u);
    }
}

TEST_F(CouponCreateTest, TheRatingIsAskedAgainAfterLaterAndNeverOnceAnswered)
{
    // One answer per sent coupon; after each the screen closes and opens anew.
    const std::vector<int> answers = {2, 2, 1};
    // All rounds share one app, since the stored answer has to last from one coupon to the next. A
    // "later" stores nothing, so the question returns twice before the "no" ends it.
    for (int answer : answers) {
        auto& view = open();
        send(1);
        world().web().replySuccess();
        world().settle(2.2);
        ASSERT_NE(view.rating(), nullptr) << "after answer " << answer;
        world().settle(0.5);
        KWButtonDialog* buttons[] = {view.rating()->okButton(), view.rating()->cancelButton(),
                                     view.rating()->laterButton()};
        world().tapCentre(*buttons[answer]);
        // Lets the way back finish before the next round opens the screen.
        world().settle();
    }
    // Answered: the next sent coupon goes back straight after its alert.
    auto& view = open();
    send(1);
    world().web().replySuccess();
    world().settle(2.2);
    // Looked for after the same 2.2 seconds that brought the rating up in the rounds above, so its
    // absence is not a matter of waiting too little.
    EXPECT_EQ(view.rating(), nullptr);
    EXPECT_EQ(world().harness().findFirst<DialogRating>(), nullptr);
    EXPECT_EQ(world().count(EventConstants::BACK_SCREEN), 1u);
    EXPECT_TRUE(world().browser.opened.empty());
}

TEST_F(CouponCreateTest, TheCounterCountsUtf16UnitsDownToZeroAtTheLimit)
{
    auto& view = open();
    KWTextInput* input = view.messageTextInput();
    EXPECT_EQ(input->maxChars(), 150u);
    // The counter is in UTF-16 units while keptBytes is the UTF-8 size of what remains, so each
    // row checks the limit in both measures.
    struct Row {
        const char* what;
        std::string text;
        const char* counter;
        std::size_t keptBytes;
    };
    const std::string rockets = repeat(kRocket, 74); // 148 units
    // "Zażółć" is six units but ten bytes, two plain letters and four of two bytes, hence 150 - 6
    // = 144. With 74 rockets and "a" 149 units are used; one more rocket needs two, so it is
    // dropped whole and 1 stays on the counter.
    const std::vector<Row> rows = {
        {"nothing", "", "150", 0},
        {"plain letters", "Hello", "145", 5},
        {"a letter with a mark", "Zażółć", "144", 10},
        {"one character outside the basic plane", kRocket, "148", 4},
        {"exactly 150 units", rockets + "ab", "0", rockets.size() + 2},
        // The last character would need two units where one is left: cut.
        {"one unit short of a pair", rockets + "a" + kRocket, "1", rockets.size() + 1},
        {"past the limit", repeat("x", 151), "0", 150},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Replaces the whole text, so the rows can share one input. The limit applies to text set
        // by code as well as to typing.
        input->setText(row.text);
        EXPECT_EQ(view.counterLabel()->text(), row.counter);
        EXPECT_EQ(input->text().size(), row.keptBytes);
    }
}

TEST_F(CouponCreateTest, TypingStopsAtTheLimitAndDeletingOneShowsOne)
{
    auto& view = open();
    KWTextInput* input = view.messageTextInput();
    world().tapCentre(*input);
    ASSERT_TRUE(input->hasFocus());
    // 75 rockets of two units each fill the 150 exactly.
    world().harness().typeText(repeat(kRocket, 75));
    EXPECT_EQ(view.counterLabel()->text(), "0");
    // Neither a character of one unit nor one of two may get in now.
    world().harness().typeText("a");
    world().harness().typeText(kRocket);
    EXPECT_EQ(input->text(), repeat(kRocket, 75));
    world().harness().pressKey(SDLK_BACKSPACE);
    // A whole character goes: two units.
    EXPECT_EQ(view.counterLabel()->text(), "2");
    // One unit into the two just freed leaves one, so the input accepts text again after being
    // full.
    world().harness().typeText("z");
    EXPECT_EQ(view.counterLabel()->text(), "1");
}

// Where a child's display object lies on the stage.
platform::Rectangle onStage(const platform::DisplayObject& object, platform::Rectangle local)
{
    // Converts two opposite corners, so any scaling between the object and the stage is included
    // in the size. This holds for objects that are moved or scaled, not for rotated ones.
    const platform::Point from = object.localToGlobal({local.x, local.y});
    const platform::Point to = object.localToGlobal({local.x + local.width, local.y + local.height});
    return {from.x, from.y, to.x - from.x, to.y - from.y};
}

TEST_F(CouponCreateTest, TypedLinesKeepClearOfTheCounterAndTheCaretsLineStaysInView)
{
    const std::vector<std::string> lines = {"You did a great job at school this week",
                                            "and I am so proud of you, my dear", "see you tonight for pancakes"};
    // Three screens of different size and shape, each with an app of its own, because the size is
    // fixed when the app is built.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{320, 480}, {640, 1136}, {1080, 1920}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        CouponWorld& app = make(w, h);
        CouponCreateView* view = app.open();
        ASSERT_NE(view, nullptr);
        KWTextInput* input = view->messageTextInput();
        app.tapCentre(*input);
        ASSERT_TRUE(input->hasFocus());
        // The counter and the input are measured once, before typing: their places on the stage
        // are the fixed frame the text is compared with.
        const platform::Rectangle counter = view->counterLabel()->getBounds(&app.harness().stage());
        const platform::Rectangle box = input->getBounds(&app.harness().stage());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            app.harness().typeText(lines[i]);
            // No Return after the last line, so the caret ends behind its final word.
            if (i + 1 < lines.size()) {
                app.harness().pressKey(SDLK_RETURN);
            }
            app.settle(0.05);
            // Draws the current state, so the pixels read further down belong to the text just
            // typed.
            app.harness().renderNow();

            platform::TextField* field = input->editorField();
            const platform::Rectangle text = onStage(*field, field->textBounds());
            // Takes the right edge of the whole text, so lines lower than the counter have to stay
            // left of it too.
            EXPECT_LE(text.x + text.width, counter.x + 0.5f) << "the text runs under the counter";

            // The band of whole lines shown lies inside the input and holds two at least.
            auto* clip = input->caretDisplay()->parent();
            // The clip rectangle is optional and has to be there before it is read on the next
            // line.
            ASSERT_TRUE(clip->clipRect().has_value());
            const platform::Rectangle band = onStage(*clip, *clip->clipRect());
            EXPECT_GE(band.y, box.y);
            EXPECT_LE(band.y + band.height, box.y + box.height);
            EXPECT_GE(band.height + 0.01f, 2.0f * input->caretDisplay()->height());

            // The caret shows, on a line inside that band, at the end of the text.
            EXPECT_TRUE(input->isCaretVisible());
            EXPECT_TRUE(input->caretDisplay()->visible());
            const platform::Rectangle caret = input->caretDisplay()->getBounds(&app.harness().stage());
            EXPECT_GE(caret.y + 0.01f, band.y);
            EXPECT_LE(caret.y + caret.height, band.y + band.height + 0.01f);
            // Bounds are in points and pixel() takes screen pixels, so the caret's place is
            // multiplied by this factor.
            const float scale = app.harness().stage().contentScaleFactor();
            // The darkest pixel across the caret's columns, half way down.
            std::uint32_t darkest = 0xFF;
            const int row = static_cast<int>((caret.y + caret.height / 2) * scale);
            // Starts one pixel early and includes the right edge, since rounding can move a thin
            // caret by a pixel. As darkest starts at 0xFF, finding nothing dark fails the check.
            for (int x = static_cast<int>(caret.x * scale) - 1; x <= static_cast<int>((caret.x + caret.width) * scale);
                 ++x) {
                darkest = std::min(darkest, app.harness().pixel(x, row) & 0xFF);
            }
            EXPECT_LT(darkest, 0x80u) << "no dark caret drawn where it stands";
        }
        // Back to the start: the first line comes back into view.
        app.harness().pressKey(SDLK_HOME);
        // The first two lines and their breaks are 39 + 1 + 33 + 1 = 74 characters, so 80 steps
        // are more than enough from the start of the third line. Further presses at index 0 leave
        // the caret there.
        for (int k = 0; k < 80; ++k) {
            app.harness().pressKey(SDLK_LEFT);
        }
        app.settle(0.05);
        const platform::Rectangle band =
            onStage(*input->caretDisplay()->parent(), *input->caretDisplay()->parent()->clipRect());
        const platform::Rectangle caret = input->caretDisplay()->getBounds(&app.harness().stage());
        EXPECT_EQ(input->caretIndex(), 0u);
        EXPECT_GE(caret.y + 0.01f, band.y);
        EXPECT_LE(caret.y + caret.height, band.y + band.height + 0.01f);
    }
}

// The words of lines or of a text, single blanks between them.
std::string wordsOf(const std::vector<std::string>& pieces)
{
    std::string out;
    for (const std::string& piece : pieces) {
        // Reading word by word drops trailing blanks and line ends: "Ice cream " and the lines
        // "Ice" and "cream" both give "Ice cream". A word broken across lines stays broken, "Pan
        // cakes" against "Pancakes", and that is how the next test finds cut words.
        std::istringstream in(piece);
        std::string word;
        while (in >> word) {
            out += (out.empty() ? "" : " ") + word;
        }
    }
    return out;
}

TEST_F(CouponCreateTest, EveryRewardShowsWholeOnThePickerAndInItsList)
{
    // Uses the app's own locale files instead of kLocale, since the length of the real texts
    // decides whether they fit.
    for (const char* market : {"us", "pl"}) {
        const auto locale = platform::FileSystem::readText(platform::Directories::applicationDirectory() / "locales" /
                                                           (std::string(market) + ".csv"));
        ASSERT_TRUE(static_cast<bool>(locale));
        // Has to be set before make(), which loads it into each new app.
        texts_ = locale.value();
        for (auto [w, h] : std::vector<std::pair<int, int>>{{320, 480}, {640, 1136}, {1080, 1920}}) {
            CouponWorld& app = make(w, h, market);
            CouponCreateView* view = app.open();
            ASSERT_NE(view, nullptr);
            platform::PickerList* picker = view->list();
            const platform::Rectangle input = view->messageTextInput()->getBounds(&app.harness().stage());
            for (int i = 0; i < picker->numItems(); ++i) {
                SCOPED_TRACE(std::string(market) + " " + std::to_string(w) + " " + picker->itemLabel(i));
                const std::string words = wordsOf({picker->itemLabel(i)});
                // On the button, chosen.
                picker->setSelectedIndex(i);
                // Lays the label out for the new choice before its lines and bounds are read.
                app.harness().renderNow();
                auto& button = picker->button();
                auto* label = button.labelRenderer();
                EXPECT_EQ(wordsOf(label->lines()), words) << "a word is cut on the button";
                EXPECT_LE(label->lines().size(), 2u);
                // These bounds are in the text field's own coordinates, so they are compared with
                // its width. The two rectangles below are both on the stage and are compared with
                // each other.
                const platform::Rectangle laid = label->textField()->textBounds();
                EXPECT_LE(laid.x + laid.width, label->textField()->width() + 0.5f) << "the button cuts its text";
                const platform::Rectangle shown = label->getBounds(&app.harness().stage());
                const platform::Rectangle box = button.getBounds(&app.harness().stage());
                EXPECT_LE(shown.x + shown.width, box.x + box.width + 0.5f);
                EXPECT_LE(shown.y + shown.height, box.y + box.height + 0.5f);
                EXPECT_LE(box.y + box.height, input.y) << "the picker runs into the message input";
            }
            // In the open list, every row.
            app.tapCentre(picker->button());
            ASSERT_TRUE(picker->isOpen());
            app.harness().renderNow();
            const auto& rows = picker->list().activeRenderers();
            // Every reward has a row without scrolling, so the loop below checks all of them.
            EXPECT_EQ(rows.size(), static_cast<std::size_t>(picker->numItems()));
            for (const auto& [index, renderer] : rows) {
                SCOPED_TRACE(std::string(market) + " " + std::to_string(w) + " row " + picker->itemLabel(index));
                auto* row = dynamic_cast<platform::PickerListItemRenderer*>(renderer);
                ASSERT_NE(row, nullptr);
                auto* label = row->button().labelRenderer();
                EXPECT_EQ(wordsOf(label->lines()), wordsOf({picker->itemLabel(index)})) << "a word is cut in the list";
                const platform::Rectangle laid = label->textField()->textBounds();
                EXPECT_LE(laid.x + laid.width, label->textField()->width() + 0.5f) << "the row cuts its text";
                const platform::Rectangle shown = label->getBounds(&app.harness().stage());
                const platform::Rectangle box = row->getBounds(&app.harness().stage());
                EXPECT_GE(shown.x, box.x - 0.5f);
                EXPECT_LE(shown.x + shown.width, box.x + box.width + 0.5f);
                EXPECT_LE(shown.y + shown.height, box.y + box.height + 0.5f);
                // Shrunk, never below a legible size.
                EXPECT_GE(label->fittedFontSize(), static_cast<float>(Utils::scaleHeight(12)));
                // Every row as tall as the list's step, shrunk or not: a taller
                // one would cover the next row's top and the divider between.
                EXPECT_FLOAT_EQ(renderer->height(), picker->list().rowHeight()) << "rows of two heights overlap";
            }
            picker->closeList();
        }
    }
}

TEST_F(CouponCreateTest, AnOpenRewardListClosesWhenTheScreenIsLeft)
{
    struct Row {
        const char* what;
        bool key;
    };
    // Both ways out run in the same app; the second round opens the screen again after the first
    // has left it.
    for (const Row& row : {Row{"the back key", true}, Row{"the bar's back button", false}}) {
        SCOPED_TRACE(row.what);
        auto& view = open();
        world().tapCentre(view.list()->button());
        ASSERT_TRUE(view.list()->isOpen());
        if (row.key) {
            world().harness().keyDown(platform::KeyboardEvent::kBack);
        } else {
            world().navigator().backButton()->dispatchEvent(platform::Event(platform::EventType::Triggered));
        }
        // At once, not when the slide has ended.
        EXPECT_FALSE(view.list()->isOpen());
        // The list is off the stage too, not merely marked as closed, so it cannot stay on top of
        // the sliding screens.
        EXPECT_EQ(view.list()->list().stage(), nullptr);
        world().settle();
        EXPECT_EQ(world().navigator().currentScreenVO()->id, ScreenConstants::SCREEN_METER);
        EXPECT_EQ(world().harness().findFirst<platform::List>(), nullptr);
    }
}

TEST_F(CouponCreateTest, ARewardChosenFromTheOpenListIsTheOneSent)
{
    auto& view = open();
    world().tapCentre(view.list()->button());
    ASSERT_TRUE(view.list()->isOpen());
    // Changed while the list is open, unlike in the other tests, which set the index with the list
    // closed.
    view.list()->setSelectedIndex(6);
    view.list()->closeList();
    view.list()->validate();
    // The button's label and the sent text must agree: what the parent reads is what the child
    // gets.
    EXPECT_EQ(view.list()->button().label(), "A film ");
    tapSend();
    answerDialog(true);
    ASSERT_EQ(world().web().coupons.size(), 1u);
    EXPECT_EQ(world().web().coupons[0].rewardText, "A film ");
}

TEST_F(CouponCreateTest, TheFirstVisitShowsTheTipOnceAndTheTipsButtonBringsItBack)
{
    auto& app = world();
    // A new app has nothing stored, and the missing flag reads as false.
    EXPECT_FALSE(Utils::loadEncryptedBoolean(world().harness().runtime().store(), StoreKeyConstants::FIRST_RUN_COUPON));
    auto* view = app.open(false);
    ASSERT_NE(view, nullptr);
    // Stored as soon as the screen opens, without waiting for the tip to be closed.
    EXPECT_TRUE(Utils::loadEncryptedBoolean(world().harness().runtime().store(), StoreKeyConstants::FIRST_RUN_COUPON));
    EXPECT_TRUE(view->tipsShowing());
    Tip* tip = world().harness().findFirst<Tip>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->text(), "Your child sees the coupon at the next login");
    EXPECT_FLOAT_EQ(tip->x(), 60.0f);
    EXPECT_FLOAT_EQ(tip->y(), 96.0f);

    // Leaves and returns within the same app, so the stored flag is still there for the second
    // visit.
    world().navigator().backButton()->dispatchEvent(platform::Event(platform::EventType::Triggered));
    world().settle();
    auto* again = world().open(false);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->tipsShowing());
    // The button shows the tip regardless of the flag.
    world().navigator().tipsButton()->dispatchEvent(platform::Event(platform::EventType::Triggered));
    EXPECT_TRUE(again->tipsShowing());
}

TEST_F(CouponCreateTest, AReplyAfterTheScreenWasLeftChangesNothing)
{
    auto& view = open();
    // Leaves the request pending, so its reply can come after the screen has gone.
    send(2);
    // The bar stays tappable above the busy indicator.
    world().navigator().backButton()->dispatchEvent(platform::Event(platform::EventType::Triggered));
    world().settle();
    EXPECT_EQ(world().navigator().currentScreenVO()->id, ScreenConstants::SCREEN_METER);
    // Removes the events of the way back, so that whatever is on the bus afterwards comes from the
    // late reply.
    world().bus.clear();
    world().web().replySuccess();
    // Longer than the 2.2 seconds an alert and the step after it take, so a delayed reaction would
    // be seen as well.
    world().settle(3.0);
    EXPECT_TRUE(world().bus.empty());
    EXPECT_EQ(world().harness().findFirst<Alert>(), nullptr);
    EXPECT_TRUE(world().events().empty());
    (void)view;
}

TEST_F(CouponCreateTest, WithoutAnActiveChildTheCouponStillGoesToTheScreensChild)
{
    auto& view = open();
    // The active child cleared under a screen on its way out; a view
    // without a name still copes.
    world().shell().children().setActiveChildID(0);
    // The dialog takes the name from the view, so its text ends after the blank.
    view.updateChildName("");
    chooseReward(1);
    tapSend();
    ASSERT_NE(view.dialog(), nullptr);
    EXPECT_EQ(view.dialog()->text(), "Send the coupon to ");
    answerDialog(true);
    ASSERT_EQ(world().web().coupons.size(), 1u);
    // The coupon keeps the child the screen was opened for, although the active child is now 0.
    EXPECT_EQ(world().web().coupons[0].childID, CouponWorld::CHILD_ID);
    world().web().replySuccess();
    // The thank-you still names the child although the view's own name is empty, so it does not
    // come from the view.
    EXPECT_EQ(alertText(), std::string("Coupon sent to ") + CouponWorld::CHILD_NAME);
}

} // namespace
} // namespace kwibo
