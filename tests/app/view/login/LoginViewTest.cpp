/*
 * Checks the login screen on its own, with a scripted web service behind it: where its parts lie,
 * how its flags react to touches, how it enters and leaves, and how flag names become markets.
 * Each screen test builds a LoginWorld first, which sets the screen size and market, then shows
 * the login screen and reads the live view. Expected positions come from the app's own scaling
 * helpers, so they hold only while that world's metrics are in force. Touches go through the
 * harness in stage coordinates, and their effect is read back from the store and from the recorded
 * bus events.
 */
#include "app/view/login/LoginView.h"

#include "app/theme/KWButton.h"
#include "app/theme/KWLabel.h"
#include "app/theme/KWTextInput.h"
#include "app/view/login/LoginWorld.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"

#include "app/model/general/AnalyticsSession.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kwibo {
namespace {

using testing::LoginWorld;

// Turns a design width into screen units by the scale in force, so it is called after the world
// for that screen exists. On the 640 x 1136 screen sW(100) is 100 while sH(100) is about 115.
float sW(int v)
{
    return static_cast<float>(Utils::scaleWidth(v));
}
float sH(int v)
{
    return static_cast<float>(Utils::scaleHeight(v));
}
// The x that centres something of this width on the stage: a width of 260 on a stage of 640 gives
// 190.
float centred(float width)
{
    return static_cast<float>(Utils::centeredPosition(Constants::stageWidth(), width));
}

// The form on a phone whose design lengths scale unevenly (640 x 1136:
// heights by 1.15, widths by 1), so a length scaled the wrong way shows.
TEST(LoginViewTest, TheFormLiesWhereTheDesignPutsItOnAStretchedScreen)
{
    LoginWorld world("us", 640, 1136);
    world.showLogin();
    auto* view = world.login();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isBuilt());
    // With equal scales a width scaled as a height would pass unnoticed, so the test stops here if
    // the two agree.
    ASSERT_NE(sH(100), sW(100));
    const auto stageWidth = static_cast<float>(Constants::stageWidth());

    auto* logo = view->logo();
    // A logo without a picture would have no height, and the position checks below would then say
    // nothing about centring.
    ASSERT_GT(logo->height(), 0.0f);
    // The design gives the logo's middle, not its top: y is sH(70) less half the height with the
    // fraction dropped, so a height of 101 takes off 50.
    EXPECT_FLOAT_EQ(logo->x(), centred(logo->width()));
    // NOLINTNEXTLINE(bugprone-integer-division): whole-pixel halves, as the view lays them out
    EXPECT_FLOAT_EQ(logo->y(), sH(70) - static_cast<float>(static_cast<int>(logo->height()) / 2));

    struct Row {
        const char* what;
        platform::DisplayObject* object;
        float y;
    };
    // The first three rows have fixed design heights; the explanation button instead hangs
    // directly under the glasses and moves with the picture's height.
    const std::vector<Row> form = {
        {"user name", view->usernameField(), sH(130)},
        {"password", view->passwordField(), sH(180)},
        {"login button", view->loginButton(), sH(230)},
        {"explanation button", view->explanationButton(), view->glasses()->y() + view->glasses()->height()},
    };
    for (const auto& row : form) {
        SCOPED_TRACE(row.what);
        EXPECT_FLOAT_EQ(row.object->width(), sW(260));
        EXPECT_FLOAT_EQ(row.object->x(), centred(sW(260)));
        EXPECT_FLOAT_EQ(row.object->y(), row.y);
    }
    EXPECT_FLOAT_EQ(view->usernameField()->height(), sH(40));
    EXPECT_FALSE(view->usernameField()->displayAsPassword());
    EXPECT_TRUE(view->passwordField()->displayAsPassword());
    EXPECT_EQ(view->usernameField()->prompt(), "Username");
    EXPECT_EQ(view->passwordField()->prompt(), "Password");
    EXPECT_EQ(view->loginButton()->colorString(), KWButton::COLOR_DARK_BLUE);
    EXPECT_EQ(view->explanationButton()->colorString(), KWButton::COLOR_LIGHT_BLUE);
    EXPECT_EQ(view->explanationButton()->label(), "What is Kwibo?");
    EXPECT_FLOAT_EQ(view->glasses()->y(), sH(310));
    EXPECT_FLOAT_EQ(view->glasses()->x(), centred(view->glasses()->width()));

    auto* forgot = view->forgotPasswordLabel();
    EXPECT_EQ(forgot->text(), "Forgot your password?");
    EXPECT_EQ(forgot->size(), Utils::scaleHeight(16));
    EXPECT_EQ(forgot->color(), 0x808080u);
    EXPECT_FLOAT_EQ(forgot->x(), 0.0f);
    EXPECT_FLOAT_EQ(forgot->y(), sH(280));
    EXPECT_FLOAT_EQ(forgot->width(), stageWidth);
    auto* area = view->forgotPasswordArea();
    EXPECT_FLOAT_EQ(area->x(), 0.0f);
    // The touch area starts 4 units above the label. That margin is not scaled, unlike the area's
    // height.
    EXPECT_FLOAT_EQ(area->y(), sH(280) - 4.0f);
    EXPECT_FLOAT_EQ(area->width(), stageWidth);
    EXPECT_FLOAT_EQ(area->height(), sH(40));
}

TEST(LoginViewTest, TheFlagRowIsCentredAtSixTenthsWithTheMarkerBehindTheMarketsFlag)
{
    // A fresh world for each market, since the market is fixed when the world is built and decides
    // which flag is marked.
    for (const char* market : {"nl", "us", "pl"}) {
        SCOPED_TRACE(market);
        LoginWorld world(market, 640, 1136);
        world.showLogin();
        auto* view = world.login();
        ASSERT_NE(view, nullptr);
        auto* row = view->countryContainer();
        EXPECT_FLOAT_EQ(row->y(), sH(420));
        EXPECT_FLOAT_EQ(row->scaleX(), 0.6f);
        EXPECT_FLOAT_EQ(row->scaleY(), 0.6f);
        // Bounds taken in the view's space include the 0.6 scale, so this is the row as it appears
        // on screen. Half a unit of tolerance leaves room for whole-pixel rounding.
        const auto bounds = row->getBounds(view);
        // NOLINTNEXTLINE(bugprone-integer-division): whole-pixel halves, as the view lays them out
        EXPECT_NEAR(bounds.x + bounds.width / 2, Constants::stageWidth() / 2, 0.5f);

        auto* nl = row->childByName(LoginView::FLAG_NL);
        auto* us = row->childByName(LoginView::FLAG_US);
        auto* pl = row->childByName(LoginView::FLAG_PL);
        ASSERT_TRUE(nl && us && pl);
        // These positions are in the row's own space, before scaling: the gap of 20 between flags
        // shows as 12 on screen.
        EXPECT_FLOAT_EQ(nl->x(), 0.0f);
        EXPECT_FLOAT_EQ(us->x(), nl->width() + 20.0f);
        EXPECT_FLOAT_EQ(pl->x(), us->x() + us->width() + 20.0f);
        // Bottom to top: the marker, then the flags.
        EXPECT_EQ(row->childIndex(view->marker()), 0);
        // Picks the flag that belongs to the market; "us" is the last branch because it is the one
        // value left in the loop.
        const auto* marked = row->childByName(std::string(market) == "nl"   ? LoginView::FLAG_NL
                                              : std::string(market) == "pl" ? LoginView::FLAG_PL
                                                                            : LoginView::FLAG_US);
        EXPECT_FLOAT_EQ(view->marker()->x(), marked->x());
        EXPECT_FLOAT_EQ(view->marker()->y(), 0.0f);
    }
}

// A flag takes a touch that began on it wherever the finger is lifted,
// and nothing while the busy indicator is up.
TEST(LoginViewTest, AFlagCountsTheTouchThatBeganOnItWhereverItEnds)
{
    struct Row {
        const char* what;
        bool beganOnFlag;
        bool busy;
        bool switched;
    };
    const std::vector<Row> rows = {
        {"lifted far from the flag", true, false, true},
        {"began elsewhere, lifted on the flag", false, false, false},
        {"the busy indicator is up", true, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row gets its own world, so a market switched by one row cannot be the starting
        // point of the next.
        LoginWorld world("us");
        world.showLogin();
        auto* view = world.login();
        ASSERT_NE(view, nullptr);
        if (row.busy) {
            view->showLoader();
        }
        // The harness takes touches in stage coordinates, so the flag's bounds are asked for in
        // the stage's space, with the row's scale and position worked in.
        const auto flag =
            view->countryContainer()->childByName(LoginView::FLAG_PL)->getBounds(&world.harness().stage());
        const float fx = flag.x + flag.width / 2;
        const float fy = flag.y + flag.height / 2;
        auto& harness = world.harness();
        if (row.beganOnFlag) {
            // The same touch id runs through all three calls, which makes them one finger that
            // starts on the flag and lifts far away from it.
            harness.touchBegan(1, fx, fy);
            harness.touchMoved(1, 20, 100);
            harness.touchEnded(1, 20, 100);
        } else {
            // The reverse path: the finger goes down near the bottom left corner, slides onto the
            // flag and lifts there, which must not count as choosing it.
            harness.touchBegan(1, 20, 460);
            harness.touchMoved(1, fx, fy);
            harness.touchEnded(1, fx, fy);
        }
        EXPECT_EQ(Utils::loadEncryptedString(world.harness().runtime().store(), StoreKeyConstants::COUNTRY),
                  row.switched ? "pl" : "us");
        // Showing the login screen is itself one CHANGE_SCREEN; a switch of market adds the second
        // by asking for the screen again.
        EXPECT_EQ(world.count(EventConstants::CHANGE_SCREEN), row.switched ? 2u : 1u);
    }
}

TEST(LoginViewTest, ItFadesInWhereItStandsAndSlidesOutToTheLeft)
{
    LoginWorld world;
    // showLogin() would settle past the whole transition, so the screen is requested directly and
    // the listener below is in place before the fade starts.
    world.shell().changeScreen(std::make_shared<ScreenVO>(ScreenVO::loginRoot(std::string())));
    auto* view = world.login();
    ASSERT_NE(view, nullptr);
    std::vector<float> alphas;
    std::vector<float> xs;
    view->signalShow.add([&] {
        // Both samples are scheduled from the moment of signalShow: one at the next chance, one a
        // quarter of a second into the fade.
        world.harness().tweens().delayedCall(0.0, [&] { alphas.push_back(view->alpha()); });
        world.harness().tweens().delayedCall(0.25, [&] {
            alphas.push_back(view->alpha());
            xs.push_back(view->x());
        });
    });
    world.settle();
    ASSERT_EQ(alphas.size(), 2u);
    EXPECT_LT(alphas[0], 0.2f); // one frame into the fade
    EXPECT_GT(alphas[1], 0.0f);
    EXPECT_LT(alphas[1], 1.0f);
    // Still at x 0 halfway through, so the screen enters by fading alone, with no slide.
    EXPECT_EQ(xs, std::vector<float>{0.0f});
    EXPECT_FLOAT_EQ(view->alpha(), 1.0f);

    // Covered forward: out to the left, where it waits invisible.
    world.shell().changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_EXPLANATION,
                                                                   .data = std::string("x"),
                                                                   .sideMenuEnabled = false,
                                                                   .rewardEnabled = false,
                                                                   .tipsEnabled = false}));
    // A quarter of a second catches the slide under way, between its start at 0 and its end one
    // stage width to the left.
    world.settle(0.25);
    EXPECT_LT(view->x(), 0.0f);
    EXPECT_GT(view->x(), -static_cast<float>(Constants::stageWidth()));
    world.settle();
    EXPECT_FLOAT_EQ(view->x(), -static_cast<float>(Constants::stageWidth()));
    // The covered screen stays on the stack, which is why view can still be read here.
    EXPECT_FALSE(view->visible());
}

TEST(LoginViewTest, FlagNamesAndMarketsMapToTheirPropertyIds)
{
    EXPECT_EQ(LoginView::marketOfFlag("NL"), "nl");
    EXPECT_EQ(LoginView::marketOfFlag("PL"), "pl");
    // The match is exact, case included: "nl" in small letters is not a flag name and falls back
    // to "us", as the empty string does.
    for (const char* other : {"US", "", "nl", "DE"}) {
        EXPECT_EQ(LoginView::marketOfFlag(other), "us") << other;
    }
    // STREQ compares the characters of the two C strings, not their addresses. An unlisted market
    // such as "de" takes the US id.
    EXPECT_STREQ(AnalyticsSession::propertyIdFor("nl"), GAConstants::SESSION_KEY_PRODUCTION_NL);
    EXPECT_STREQ(AnalyticsSession::propertyIdFor("pl"), GAConstants::SESSION_KEY_PRODUCTION_PL);
    EXPECT_STREQ(AnalyticsSession::propertyIdFor("us"), GAConstants::SESSION_KEY_PRODUCTION_US);
    EXPECT_STREQ(AnalyticsSession::propertyIdFor("de"), GAConstants::SESSION_KEY_PRODUCTION_US);
}

} // namespace
} // namespace kwibo
