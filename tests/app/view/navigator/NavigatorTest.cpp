/*
 * Checks the navigation view through its shell: requests go over the bus or through the view's own
 * buttons and signals, and the tests read back the bar, the floating buttons, the current screen
 * and the events heard. Transitions take time and a request made during one is refused, so most
 * tests settle the shell between steps and a few deliberately do not. The children model is shared
 * with the view and decides which child is active. The last test builds its own shells, to try the
 * placeholder buttons on several screen sizes.
 */
#include "app/view/navigator/NavigatorView.h"

#include "app/model/constants/ScreenConstants.h"
#include "app/theme/KWButtonNavigation.h"
#include "app/theme/KWLabel.h"
#include "app/view/addchild/AddChildView.h"
#include "app/view/coupon/CouponCreateView.h"
#include "app/view/general/ScreenView.h"
#include "app/view/locale/Globals.h"
#include "app/view/mysubscriptions/MySubscriptionsView.h"
#include "app/view/navigator/NavigatorShell.h"
#include "platform/controls/TextRenderer.h"
#include "platform/display/Button.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kwibo {
namespace {

using Data = ScreenVO::Data;

std::shared_ptr<ChildVO> child(std::int32_t id, const char* firstname)
{
    auto c = std::make_shared<ChildVO>();
    c->id = id;
    c->firstname = firstname;
    return c;
}

// One bus event as the test saw it.
struct Heard {
    std::string type;
    std::optional<bool> flag;
    // The requested screen's ID, or an empty text for an event without a descriptor, such as a
    // toggle.
    std::string screen;
    // The screen current when it was heard.
    std::string current;
};

// Holds one shell with two loaded children, none of them active at the start. A test begins
// without any screen and has to request its first one itself.
class NavigatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reward button takes the coupon screen's title from this text, so the expected
        // "Encourage" in the tests below depends on it.
        Globals::InitLocalizationData("KEY;TEXT\r\nCOUPON_TITLE;Encourage\r\n");
        anna_ = child(7, "Anna");
        sam_ = child(9, "Sam");
        shell_.children().setChildren(ChildList{anna_, sam_});
        for (const char* type :
             {EventConstants::CHANGE_SCREEN, EventConstants::BACK_SCREEN, EventConstants::TOGGLE_SIDE_MENU}) {
            // Runs after the navigator's own listener. For a screen change the recorded current
            // screen is thus the one after the navigator has dealt with the request.
            shell_.context().addEventListener(type, [this](platform::Event& event) {
                auto& vanilla = static_cast<VanillaEvent&>(event);
                // Null until a first screen has been shown, hence the test for it in the next
                // statement.
                const auto& current = shell_.navigator().currentScreenVO();
                heard_.push_back({vanilla.type(), vanilla.flag(), vanilla.screenVO() ? vanilla.screenVO()->id : "",
                                  current ? current->id : ""});
            });
        }
    }

    NavigatorView& nav() { return shell_.navigator(); }

    // A request through the bus, then time for its transitions.
    void go(std::shared_ptr<ScreenVO> screenVO)
    {
        shell_.changeScreen(std::move(screenVO));
        // Needed before the next request, which the presenter would refuse while this one's
        // transition is running.
        shell_.settle();
    }
    void login() { go(std::make_shared<ScreenVO>(ScreenVO::loginRoot(std::string()))); }
    // One argument sets both the reward and the tips button, since the tests want them together:
    // off for the text title after login, on for a child. The data decides the title, but it does
    // not make the child active.
    void meter(Data data, bool reward = true)
    {
        go(std::make_shared<ScreenVO>(ScreenVO{.id = "METER",
                                               .data = std::move(data),
                                               .backEnabled = false,
                                               .firstInStack = true,
                                               .rewardEnabled = reward,
                                               .tipsEnabled = reward}));
    }
    void categories() { go(std::make_shared<ScreenVO>(ScreenVO{.id = "CATEGORIES", .data = anna_})); }

    std::string titleText() { return nav().title()->text(); }
    std::vector<Heard> takeHeard() { return std::exchange(heard_, {}); }

    testing::NavigatorShell shell_;
    std::shared_ptr<ChildVO> anna_;
    std::shared_ptr<ChildVO> sam_;
    std::vector<Heard> heard_;
};

TEST_F(NavigatorTest, EachRequestSetsTheTitleButtonsAndBarFromItsDescriptor)
{
    // The expected values describe the bar after the request has settled. Their order is not that
    // of the builder below, which takes the navigation flag and the first-in-stack flag after the
    // back flag.
    struct Row {
        const char* what;
        std::shared_ptr<ScreenVO> request; // null: the back button
        const char* title;
        bool back, sideMenu, reward, tips, bar;
    };
    auto vo = [](const char* id, Data data, bool back, bool nav, bool first, bool side, bool reward, bool tips) {
        return std::make_shared<ScreenVO>(ScreenVO{.id = id,
                                                   .data = std::move(data),
                                                   .navEnabled = nav,
                                                   .backEnabled = back,
                                                   .firstInStack = first,
                                                   .sideMenuEnabled = side,
                                                   .rewardEnabled = reward,
                                                   .tipsEnabled = tips});
    };
    // The rows form one session: each starts from the screen the row before left, so their order
    // matters. The back row needs the categories beneath the coupon, and the rows that expect
    // nothing to change repeat the values above them. Text titles are upper-cased and a child's
    // name is not: "Encourage" becomes "ENCOURAGE", while "Anna" stays as it is.
    const std::vector<Row> rows = {
        {"the first screen", vo("LOGIN", std::string(), false, false, true, false, false, false), "", false, false,
         false, false, false},
        {"after login", vo("METER", std::string("METER"), false, true, true, true, false, false), "METER", false, true,
         false, false, true},
        {"a child picked", vo("METER", Data(anna_), false, true, true, true, true, true), "Anna", false, true, true,
         true, true},
        {"its categories", vo("CATEGORIES", Data(anna_), true, true, false, true, true, true), "Anna", true, true, true,
         true, true},
        {"the coupon", vo("COUPON_CREATE", std::string("Encourage"), true, true, false, true, false, true), "ENCOURAGE",
         true, true, false, true, true},
        {"back from the coupon", nullptr, "Anna", true, true, true, true, true},
        {"a Polish title upper-cased",
         vo("SETTINGS", std::string("ustawienia zażółć"), true, true, false, false, false, false), "USTAWIENIA ZAŻÓŁĆ",
         true, false, false, false, true},
        {"an id nobody registered", vo("NOWHERE", std::string("x"), false, false, true, false, false, false),
         "USTAWIENIA ZAŻÓŁĆ", true, false, false, false, true},
        {"nothing in the data", vo("FORGOT_PASSWORD", Data{}, true, true, false, false, false, false),
         "USTAWIENIA ZAŻÓŁĆ", true, false, false, false, true},
        {"the login screen again", vo("LOGIN", std::string("LOGIN"), false, false, true, false, false, false), "LOGIN",
         false, false, false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.request) {
            shell_.changeScreen(row.request);
        } else {
            // The signal the back button gives. No descriptor is sent, so the expected values must
            // come from the one stored with the screen below.
            nav().signalBack.dispatch();
        }
        shell_.settle();
        EXPECT_EQ(titleText(), row.title);
        EXPECT_EQ(nav().backButton()->visible(), row.back);
        EXPECT_EQ(nav().sideMenuButton()->visible(), row.sideMenu);
        EXPECT_EQ(nav().rewardView()->visible(), row.reward);
        EXPECT_EQ(nav().tipsButton()->visible(), row.tips);
        EXPECT_EQ(nav().barShown(), row.bar);
        // Hidden means moved up by its full height of 50, not just made invisible.
        EXPECT_FLOAT_EQ(nav().bar()->y(), row.bar ? 0.0f : -50.0f);
        // Confirms that the transition has ended, so the next row's request is not refused.
        EXPECT_TRUE(nav().isIdle());
    }
}

TEST_F(NavigatorTest, TheFloatingButtonsStayAboveTheScreensWithTheTipsButtonOnTop)
{
    meter(Data(anna_));
    // Children are drawn in list order, so the last index is the one in front.
    const int top = nav().numChildren() - 1;
    EXPECT_EQ(nav().childAt(top), nav().tipsButton());
    EXPECT_EQ(nav().childAt(top - 1), nav().rewardView());
    // The screen comes directly beneath the two buttons. A screen simply appended to the list
    // would cover them.
    EXPECT_NE(dynamic_cast<ScreenView*>(nav().childAt(top - 2)), nullptr);
}

TEST_F(NavigatorTest, TheRewardPulsesOnEveryRequestThatShowsItAlsoWhenRefused)
{
    login();
    meter(Data(anna_));
    auto* reward = nav().rewardView();
    EXPECT_FLOAT_EQ(reward->scaleX(), 1.0f);

    categories();
    // Refused: a transition is under way; the bar is applied again.
    shell_.changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = "RESULTS", .data = anna_}));
    // Part of the way into both the transition and the first pulse, so the request that follows is
    // refused.
    shell_.harness().advance(0.2);
    shell_.changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = "RESULTS", .data = anna_}));
    // Back at exactly 1 although a pulse was running, so the refused request has started it
    // afresh.
    EXPECT_FLOAT_EQ(reward->scaleX(), 1.0f);
    // A pulse grows for 0.5 s and shrinks for 0.5 s. The first one would have peaked 0.3 s after
    // the refused request, so the full 1.1 at 0.5 s belongs to the second.
    shell_.harness().advance(0.5);
    EXPECT_NEAR(reward->scaleX(), 1.1f, 0.001f);
    EXPECT_NEAR(reward->scaleY(), 1.1f, 0.001f);
    shell_.harness().advance(0.5);
    EXPECT_NEAR(reward->scaleX(), 1.0f, 0.001f);
    // The refusal has not disturbed the transition that was already running.
    EXPECT_EQ(nav().currentScreenVO()->id, "RESULTS");
}

TEST_F(NavigatorTest, TheBackKeyGoesBackThroughTheBusExceptOnTheRootOfTheStack)
{
    login();
    meter(std::string("METER"), false);
    takeHeard();
    // True means that nobody took the key, so the system may act on it. On the first screen of the
    // stack the navigator leaves it alone and sends nothing.
    EXPECT_TRUE(shell_.harness().keyDown(platform::KeyboardEvent::kBack));
    EXPECT_TRUE(takeHeard().empty());

    // Puts a second screen on the stack, so there is now something to go back to.
    go(std::make_shared<ScreenVO>(ScreenVO{.id = "SETTINGS",
                                           .data = std::string("Settings"),
                                           .sideMenuEnabled = false,
                                           .rewardEnabled = false,
                                           .tipsEnabled = false}));
    takeHeard();
    // Consumed: the system's own handling is prevented.
    EXPECT_FALSE(shell_.harness().keyDown(platform::KeyboardEvent::kBack));
    // Without an active child the meter screen under it opens the side menu again.
    const auto heard = takeHeard();
    // The key does not change the screen directly. It sends the same back request as any other
    // caller, and the meter screen's toggle follows from that.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].type, EventConstants::BACK_SCREEN);
    EXPECT_EQ(heard[1].type, EventConstants::TOGGLE_SIDE_MENU);
    EXPECT_EQ(heard[1].flag, std::optional<bool>(true));
    shell_.settle();
    EXPECT_EQ(nav().currentScreenVO()->id, "METER");
    EXPECT_EQ(titleText(), "METER");
    // Other keys pass.
    EXPECT_TRUE(shell_.harness().keyDown('A'));
}

TEST_F(NavigatorTest, TheSideMenuButtonTogglesOnlyWhileAChildIsActive)
{
    // The title is plain text and no child is active, as after a login.
    meter(std::string("METER"), false);
    takeHeard();
    // The button's press is sent to it directly, so this tests the handler and not whether the
    // button can be reached.
    nav().sideMenuButton()->dispatchEvent(platform::Event(platform::EventType::Triggered));
    EXPECT_TRUE(takeHeard().empty());

    // Changes the model alone, with no new screen. The same button now works, so the handler looks
    // up the active child at the time of the press.
    shell_.children().setActiveChildID(anna_->id);
    nav().sideMenuButton()->dispatchEvent(platform::Event(platform::EventType::Triggered));
    const auto heard = takeHeard();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].type, EventConstants::TOGGLE_SIDE_MENU);
    // No flag asks the menu to switch to its other state. True asks it to open and false to close.
    EXPECT_EQ(heard[0].flag, std::nullopt);
}

TEST_F(NavigatorTest, TheRewardButtonOpensTheCouponScreen)
{
    meter(Data(anna_));
    takeHeard();
    nav().rewardButton()->dispatchEvent(platform::Event(platform::EventType::Triggered));
    shell_.settle();
    auto shown = nav().currentScreenVO();
    EXPECT_EQ(shown->id, "COUPON_CREATE");
    // The descriptor keeps the text as it was localized. The bar upper-cases it for display, as
    // the title check below shows.
    EXPECT_EQ(std::get<std::string>(shown->data), "Encourage");
    // The reward button is switched off on the screen it leads to, so the coupon cannot be stacked
    // on itself from there.
    EXPECT_TRUE(shown->backEnabled && shown->navEnabled && !shown->firstInStack && shown->sideMenuEnabled &&
                !shown->rewardEnabled && shown->tipsEnabled);
    EXPECT_EQ(titleText(), "ENCOURAGE");
    auto* coupon = dynamic_cast<CouponCreateView*>(nav().currentScreen());
    ASSERT_NE(coupon, nullptr);
    // The screen starts right below the bar, which is 50 high.
    EXPECT_FLOAT_EQ(coupon->y(), 50.0f);
}

TEST_F(NavigatorTest, TheTipsButtonTogglesTheCurrentScreensTips)
{
    meter(Data(anna_));
    go(std::make_shared<ScreenVO>(ScreenVO{
        .id = "ADD_CHILD", .data = std::string("My children"), .sideMenuEnabled = false, .rewardEnabled = false}));
    ScreenView* screen = nav().currentScreen();
    // A placeholder has no tips: nothing shows.
    nav().tipsButton()->dispatchEvent(platform::Event(platform::EventType::Triggered));
    EXPECT_FALSE(screen->tipsShowing());

    // Adds a tip to the screen already on show, so the same button press has something to display
    // this time.
    screen->addTip("Encourage your child", {154, 250});
    nav().tipsButton()->dispatchEvent(platform::Event(platform::EventType::Triggered));
    // True at once, without any frame having run. Hiding takes time, so the last check settles
    // first.
    EXPECT_TRUE(screen->tipsShowing());
    shell_.settle();
    nav().tipsButton()->dispatchEvent(platform::Event(platform::EventType::Triggered));
    // Waits a little longer than the default, so that the tips have gone before they are checked.
    shell_.settle(1.2);
    EXPECT_FALSE(screen->tipsShowing());
}

TEST_F(NavigatorTest, ALaunchLinksChildBecomesActiveOnlyWhenItsScreenIsShown)
{
    login();
    takeHeard();
    // A launch link knows just the child's number, so the data holds an ID in place of the child
    // object the other requests carry.
    auto link = [](std::int32_t id, const char* screen = "METER") {
        return std::make_shared<ScreenVO>(
            ScreenVO{.id = screen, .data = id, .backEnabled = false, .firstInStack = true});
    };

    // Not a loaded child, or onto the login screen: dropped.
    for (const auto& request : {link(42), link(anna_->id, "LOGIN")}) {
        shell_.changeScreen(request);
        // Read straight after the request, with no settling: a dropped link starts no transition.
        EXPECT_EQ(shell_.children().activeChildID(), 0);
        EXPECT_EQ(takeHeard().size(), 1u); // only the request itself
        EXPECT_EQ(nav().currentScreenVO()->id, "LOGIN");
    }

    // Refused by the presenter while a transition runs: nothing changes.
    go(std::make_shared<ScreenVO>(ScreenVO{.id = "EXPLANATION",
                                           .data = std::string("About Kwibo"),
                                           .sideMenuEnabled = false,
                                           .rewardEnabled = false,
                                           .tipsEnabled = false}));
    // Left unsettled on purpose, so its transition is still running when the link arrives.
    shell_.changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = "FORGOT_PASSWORD",
                                                            .data = std::string("Password"),
                                                            .sideMenuEnabled = false,
                                                            .rewardEnabled = false,
                                                            .tipsEnabled = false}));
    takeHeard();
    shell_.changeScreen(link(sam_->id));
    EXPECT_EQ(shell_.children().activeChildID(), 0);
    // The request alone: no toggle was sent for a screen that is not going to be shown.
    EXPECT_EQ(takeHeard().size(), 1u);
    EXPECT_EQ(nav().currentScreenVO()->id, "FORGOT_PASSWORD");
    shell_.settle();

    // Taken: the child is active and the side menu asked to close before the
    // screen's mediator starts.
    shell_.changeScreen(link(sam_->id));
    // The toggle is dispatched inside the request's handling (so heard first).
    const auto heard = takeHeard();
    // The toggle and the request. Nothing is settled first, because the child is made active while
    // the request is being handled.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].type, EventConstants::TOGGLE_SIDE_MENU);
    EXPECT_EQ(heard[0].flag, std::optional<bool>(false));
    // The old screen was still current when the toggle went out, so the menu is told to close
    // before the change is made.
    EXPECT_EQ(heard[0].current, "FORGOT_PASSWORD");
    EXPECT_EQ(shell_.children().activeChildID(), sam_->id);
    // The ID 9 in the request has been replaced by the child it stands for, so the screen and the
    // bar receive an object as they do from the side menu.
    EXPECT_EQ(std::get<std::shared_ptr<ChildVO>>(nav().currentScreenVO()->data), sam_);
    EXPECT_EQ(titleText(), "Sam");
    // The avatar slot already belongs to Sam, though no picture has been set.
    EXPECT_EQ(nav().avatarChildID(), sam_->id);
}

TEST_F(NavigatorTest, ATitleTooLongForTheBarStaysOnOneLine)
{
    for (const char* title : {"Ustawienia powiadomień", "Zachęć dziecko do nauki każdego dnia tygodnia"}) {
        SCOPED_TRACE(title);
        go(std::make_shared<ScreenVO>(ScreenVO{.id = "SETTINGS",
                                               .data = std::string(title),
                                               .sideMenuEnabled = false,
                                               .rewardEnabled = false,
                                               .tipsEnabled = false}));
        // Forces the layout now, so the line count and the font size below are those of this
        // title.
        nav().title()->validate();
        EXPECT_EQ(nav().title()->textRenderer()->lines().size(), 1u);
        // A long title is set smaller, but not below 14. What does not fit at that size has to be
        // shortened.
        EXPECT_GE(nav().title()->textFormat().size, 14.0f);
        EXPECT_LE(nav().title()->height(), 50.0f);
        // Returns to the first screen, so the titles do not pile up in the stack.
        go(std::make_shared<ScreenVO>(ScreenVO::loginRoot(std::string())));
    }
    go(std::make_shared<ScreenVO>(ScreenVO{.id = "SETTINGS",
                                           .data = std::string("Ustawienia"),
                                           .sideMenuEnabled = false,
                                           .rewardEnabled = false,
                                           .tipsEnabled = false}));
    EXPECT_EQ(titleText(), "USTAWIENIA");
    // The reduced size does not stick: a short title after two long ones is back at the full 20.
    EXPECT_FLOAT_EQ(nav().title()->textFormat().size, 20.0f);
}

TEST_F(NavigatorTest, AnEndlessFirstNameIsCutToTheBarInAFewLayouts)
{
    std::string words;
    // The size counts bytes. Four letters of the word take two bytes each, so with its space it
    // adds 11, and the loop ends at 364 words or 4,004 bytes.
    while (words.size() < 4'000) {
        words += "Zażółć ";
    }
    const struct {
        const char* name;
        std::string firstname;
    } cases[] = {
        {"4,000 characters of words", words},
        {"50,000 characters of one word", std::string(50'000, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::TextField* field = nav().title()->textRenderer()->textField();
        // The counter runs on for the life of the field, so the cost of one title is the
        // difference between two readings.
        const int before = field->layouts();
        meter(Data(child(21, c.firstname.c_str())));
        nav().title()->validate();
        // Every length from the whole name down took thousands.
        EXPECT_LT(field->layouts() - before, 80);
        const std::string title = titleText();
        EXPECT_LT(title.size(), 200u);
        // Searching backwards from position 0 can match nowhere but at the start, so this asks
        // whether the title begins with the name's first five bytes.
        EXPECT_EQ(title.rfind(c.firstname.substr(0, 5), 0), 0u) << title;
        // These three bytes are the ellipsis in UTF-8. It has to be the very end of the title,
        // with no remainder of the name after it.
        EXPECT_EQ(title.substr(title.size() - 3), "\xE2\x80\xA6") << title;
        // A cut by bytes could split one of the two-byte letters, which would leave an invalid
        // text.
        EXPECT_TRUE(platform::Utf8::isValid(title));
        EXPECT_EQ(nav().title()->textRenderer()->lines().size(), 1u);
        login();
    }
}

TEST_F(NavigatorTest, TheAvatarSlotShowsOnlyThePictureOfTheChildInTheBar)
{
    meter(Data(anna_));
    // Makes a new picture for every call, because the slot takes ownership of the one it is given.
    auto picture = [] { return std::make_unique<platform::Quad>(40.0f, 40.0f, 0xFF0000); };
    // A picture may arrive after the bar has moved on to another child. One for Sam while Anna is
    // in the bar is dropped, not kept for later.
    nav().setAvatar(sam_->id, picture());
    EXPECT_EQ(nav().avatar(), nullptr);
    nav().setAvatar(anna_->id, picture());
    ASSERT_NE(nav().avatar(), nullptr);
    EXPECT_FLOAT_EQ(nav().avatar()->x(), 50.0f);
    // Centred in the bar: 5 above, 40 for the picture and 5 below make 50.
    EXPECT_FLOAT_EQ(nav().avatar()->y(), 5.0f);

    // The same child again: the picture stays.
    go(std::make_shared<ScreenVO>(ScreenVO{.id = "CATEGORIES", .data = anna_}));
    // A new request for the child already in the bar does not clear the slot, so the picture need
    // not be set again.
    EXPECT_NE(nav().avatar(), nullptr);
    // Another child of the same first name gets a picture of her own.
    go(std::make_shared<ScreenVO>(ScreenVO{.id = "RESULTS", .data = child(11, "Anna")}));
    // The slot goes by ID, not by name: 11 and 7 are two children, even if both are called Anna.
    EXPECT_EQ(nav().avatar(), nullptr);
    // The slot already waits for the new child, so a picture set for 11 would now be accepted.
    EXPECT_EQ(nav().avatarChildID(), 11);
    // A text title empties the slot.
    go(std::make_shared<ScreenVO>(
        ScreenVO{.id = "COUPON_CREATE", .data = std::string("Encourage"), .rewardEnabled = false}));
    EXPECT_EQ(nav().avatar(), nullptr);
    // 0 stands for no child, so no picture can belong to a text title.
    EXPECT_EQ(nav().avatarChildID(), 0);
}

TEST_F(NavigatorTest, ThePlaceholderScreensShowTheirFixedButtonAndGoBack)
{
    // Lies beneath both placeholders and is what the back signal at the end of each round returns
    // to.
    meter(Data(anna_));
    for (const char* id : {ScreenConstants::SCREEN_ADD_CHILD, ScreenConstants::SCREEN_MY_SUBSCRIPTIONS}) {
        SCOPED_TRACE(id);
        go(std::make_shared<ScreenVO>(ScreenVO{.id = id,
                                               .data = std::string("My children"),
                                               .sideMenuEnabled = false,
                                               .rewardEnabled = false,
                                               .tipsEnabled = false}));
        auto* placeholder = dynamic_cast<PlaceholderView*>(nav().currentScreen());
        ASSERT_NE(placeholder, nullptr);
        auto* button = placeholder->button();
        ASSERT_NE(button, nullptr);
        // The label is a constant of the view and does not follow the title sent with the request.
        EXPECT_EQ(button->text(), std::string(id) == "ADD_CHILD" ? AddChildView::LABEL : MySubscriptionsView::LABEL);
        EXPECT_FLOAT_EQ(button->x(), 0.0f);
        EXPECT_FLOAT_EQ(button->y(), 0.0f);
        EXPECT_FLOAT_EQ(button->width(), 100.0f);
        EXPECT_FLOAT_EQ(button->height(), 100.0f);
        // The button sits at the view's own corner, so with this offset it covers 50 to 150 on the
        // stage.
        EXPECT_FLOAT_EQ(placeholder->y(), 50.0f);
        // The green face, just inside the button's corner below the bar.
        shell_.harness().renderNow();
        // Three points in from the corner at (0, 50), clear of its edge. The top byte is the
        // alpha, so the green has to be fully opaque as well.
        EXPECT_EQ(shell_.harness().pixel(3, 53), 0xFF008000u);

        const std::size_t depth = nav().stackSize();
        // The middle of the button: 50 + 100 / 2 = 100 down the stage. Pressing it leads nowhere,
        // so the same view and the same stack depth must remain.
        shell_.harness().tap(50, 100);
        shell_.settle();
        EXPECT_EQ(nav().stackSize(), depth);
        EXPECT_EQ(nav().currentScreen(), placeholder);

        nav().signalBack.dispatch();
        shell_.settle();
        EXPECT_EQ(nav().currentScreenVO()->id, "METER");
    }
}

TEST(PlaceholderTest, TheFixedLabelFitsItsGreenFaceAtEveryScreenSize)
{
    // The stage scale differs per size (1 to 4.5) and glyph sizes round to
    // whole pixels, so the long word can outgrow the face at one scale only.
    for (auto [width, height] :
         std::vector<std::pair<int, int>>{{320, 480}, {640, 1136}, {750, 1334}, {1080, 1920}, {1536, 2048}}) {
        // Each size needs a shell of its own, which is why the fixture is not used. It is torn
        // down before the next size begins.
        testing::NavigatorShell shell(width, height);
        for (const char* id : {ScreenConstants::SCREEN_ADD_CHILD, ScreenConstants::SCREEN_MY_SUBSCRIPTIONS}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " " + id);
            shell.changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = id,
                                                                   .data = std::string("Kwibo"),
                                                                   .sideMenuEnabled = false,
                                                                   .rewardEnabled = false,
                                                                   .tipsEnabled = false}));
            shell.settle();
            auto* placeholder = dynamic_cast<PlaceholderView*>(shell.navigator().currentScreen());
            ASSERT_NE(placeholder, nullptr);
            platform::TextField* label = placeholder->button()->label();
            ASSERT_NE(label, nullptr);
            // Asks the text field itself whether its text has room at the present scale. On
            // failure the message gives the label and its font size.
            EXPECT_TRUE(label->fits()) << label->text() << " at " << label->fontSize();
            // The button keeps its width, so the label must not have been made to fit by
            // stretching the face.
            EXPECT_FLOAT_EQ(placeholder->button()->width(), 100.0f);
        }
    }
}

} // namespace
} // namespace kwibo
