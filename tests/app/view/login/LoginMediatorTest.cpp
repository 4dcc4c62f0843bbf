/*
 * Runs the login screen inside a LoginWorld, whose scripted web service answers when a test tells
 * it to, or within the request if a reply was queued beforehand. The tests tap controls, let time
 * pass with settle, and compare the recorded calls, bus entries, stored values and visible screen.
 * The main path is a typed or remembered login, its reply, a version check, its reply and a
 * request for the meter screen; other tests leave that path through failures, a forced update, a
 * market change or a covering screen. Tests with a table of rows build a new LoginWorld per row,
 * so stores and counts start afresh.
 */
#include "app/view/login/LoginMediator.h"

#include "app/Loc.h"
#include "app/theme/KWButton.h"
#include "app/theme/KWButtonDialog.h"
#include "app/theme/KWButtonNavigation.h"
#include "app/theme/KWLabel.h"
#include "app/theme/KWTextInput.h"
#include "app/view/components/Alert.h"
#include "app/view/components/Dialog.h"
#include "app/view/locale/LocaleKeyConstants.h"
#include "app/view/login/LoginWorld.h"
#include "app/view/navigator/NavigatorView.h"
#include "loopback/TempDirectory.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/files/Directories.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kwibo {
namespace {

using testing::LoginWorld;
using testing::ScriptedWebService;
using Flags = std::vector<bool>;

// back, nav, first, side menu, reward, tips
const Flags kMeterFlags = {false, true, true, true, false, false};
// Only the third flag, first, is set, so a login screen is asked for without back or nav.
const Flags kLoginFlags = {false, false, true, false, false, false};
// A screen laid over the login screen has back set and first unset, because the login screen stays
// below it to return to.
const Flags kCoveringFlags = {true, true, false, false, false, false};

// Replaces both texts directly in the fields, so nothing of a prefilled or earlier entry remains.
// The fields must exist already, which is why the tests call it after showLogin.
void type(LoginView& view, const std::string& username, const std::string& password)
{
    view.usernameField()->setText(username);
    view.passwordField()->setText(password);
}

TEST(LoginMediatorTest, StoredCredentialsFillTheFormAndLogInUnlessTheParentLoggedOut)
{
    struct Row {
        const char* what;
        std::optional<std::string> username;
        std::optional<std::string> password;
        std::optional<bool> explicitLogout;
        bool filled;
        bool sent;
    };
    // The form is filled only when both values are present and not empty, and sent only when it is
    // filled and the logout switch is not true. So ouder/geheim with the switch at true gives
    // filled but not sent, while an empty password leaves even the user name field blank.
    const std::vector<Row> rows = {
        {"both stored, not logged out", "ouder", "geheim", false, true, true},
        {"both stored, switch never written", "ouder", "geheim", std::nullopt, true, true},
        {"both stored, logged out", "ouder", "geheim", true, true, false},
        {"only the user name", "ouder", std::nullopt, false, false, false},
        {"only the password", std::nullopt, "geheim", false, false, false},
        {"an empty user name", "", "geheim", false, false, false},
        {"an empty password", "ouder", "", false, false, false},
        {"nothing stored", std::nullopt, std::nullopt, std::nullopt, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        LoginWorld world;
        world.store(StoreKeyConstants::USERNAME, row.username);
        world.store(StoreKeyConstants::PASSWORD, row.password);
        // An unset optional writes nothing, so the store has no switch at all, which differs from
        // a stored false. The second row shows that a missing switch counts as not logged out.
        if (row.explicitLogout) {
            Utils::saveEncryptedBoolean(world.harness().runtime().store(), StoreKeyConstants::EXPLICIT_LOGOUT,
                                        *row.explicitLogout);
        }
        // The busy indicator is up before the screen has begun to fade in.
        std::optional<bool> busyAtShow;
        // The screen is requested directly and settled by hand, because the listener for
        // signalShow has to be attached before the signal goes out. After a completed showLogin it
        // would come too late.
        world.shell().changeScreen(std::make_shared<ScreenVO>(ScreenVO::loginRoot(std::string())));
        auto* view = world.login();
        ASSERT_NE(view, nullptr);
        view->signalShow.add([&] { busyAtShow = view->isLoaderShowing(); });
        world.settle();

        ASSERT_TRUE(view->isBuilt());
        EXPECT_EQ(view->usernameField()->text(), row.filled ? *row.username : "");
        EXPECT_EQ(view->passwordField()->text(), row.filled ? *row.password : "");
        // No reply is scripted, so a login that was sent stays unanswered to the end. That is why
        // the busy indicator is still up after settle in just the rows that sent one.
        EXPECT_EQ(world.web().calls,
                  row.sent ? std::vector<std::string>{"login ouder/geheim"} : std::vector<std::string>{});
        EXPECT_EQ(world.count(EventConstants::LOGIN), row.sent ? 1u : 0u);
        // An empty optional equals neither true nor false, so this check also fails if signalShow
        // never came.
        EXPECT_EQ(busyAtShow, row.sent);
        EXPECT_EQ(view->isLoaderShowing(), row.sent);
    }
}

// A typed login that succeeds stores the credentials, sends the login
// event, checks the version with the busy indicator still up and brings in
// the meter as the new root; the same whether the replies come later or
// within their requests (as cached replies do).
TEST(LoginMediatorTest, TypedLoginStoresTheCredentialsChecksTheVersionAndOpensTheMeter)
{
    for (const bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "replies within the requests" : "replies later");
        LoginWorld world;
        // Starting from true gives the later check for false its meaning: the login itself must
        // have reset the switch.
        Utils::saveEncryptedBoolean(world.harness().runtime().store(), StoreKeyConstants::EXPLICIT_LOGOUT, true);
        world.showLogin();
        auto* view = world.login();
        ASSERT_NE(view, nullptr);
        // The outer spaces and the characters ; and & must arrive unchanged both in the request
        // and in the store.
        type(*view, " ouder ", "geh;eim&");
        // Replies are queued before the tap because they are used up inside the requests. The
        // whole chain from login to meter request then runs within tapCentre, so the states in
        // between can be checked only in the other branch.
        if (immediate) {
            world.web().immediateLogins.push_back(ScriptedWebService::success());
            world.web().immediateVersions.push_back(ScriptedWebService::success());
        }
        world.tapCentre(*view->loginButton());

        if (!immediate) {
            // The texts go as typed, untrimmed.
            EXPECT_EQ(world.web().calls, std::vector<std::string>{"login  ouder /geh;eim&"});
            EXPECT_TRUE(view->isLoaderShowing());
            // The account carries the typed user name while the login reply is still outstanding.
            EXPECT_EQ(world.accounts().account()->username, " ouder ");
            world.web().replyLogin(ScriptedWebService::success());
            // The login reply does not end the busy state: it sends the version check at once, and
            // the indicator waits for that second answer.
            EXPECT_TRUE(view->isLoaderShowing());
            EXPECT_EQ(world.count(EventConstants::VERSION_CHECK), 1u);
            EXPECT_EQ(world.count(EventConstants::CHANGE_SCREEN), 1u); // only the first login screen
            world.web().replyVersion(ScriptedWebService::success());
        }
        // The meter screen that follows asks for the children on its own.
        ASSERT_GE(world.web().calls.size(), 2u);
        // Only the first two calls are compared, in order; the meter screen's own requests come
        // after them and may vary in number.
        EXPECT_EQ(std::vector<std::string>(world.web().calls.begin(), world.web().calls.begin() + 2),
                  (std::vector<std::string>{"login  ouder /geh;eim&", "versionCheck 2.3.4 ios"}));
        EXPECT_EQ(Utils::loadEncryptedString(world.harness().runtime().store(), StoreKeyConstants::USERNAME),
                  " ouder ");
        EXPECT_EQ(Utils::loadEncryptedString(world.harness().runtime().store(), StoreKeyConstants::PASSWORD),
                  "geh;eim&");
        EXPECT_FALSE(
            Utils::loadEncryptedBoolean(world.harness().runtime().store(), StoreKeyConstants::EXPLICIT_LOGOUT));
        // These are the analytics events, kept apart from the bus entries that count looks at. One
        // login must give one of them.
        const auto events = world.events();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].category, "/APP/LOGIN");
        EXPECT_EQ(events[0].action, GAConstants::EVT_LOGIN);
        EXPECT_EQ(events[0].label, std::nullopt);

        // Looked at before settle, so the request for the meter and the end of the busy state come
        // from the version reply itself and not from a later frame. The view is not used after the
        // settle below, since it goes away when the meter replaces it.
        const auto* meter = world.last(EventConstants::CHANGE_SCREEN);
        ASSERT_NE(meter, nullptr);
        EXPECT_EQ(meter->screen, ScreenConstants::SCREEN_METER);
        EXPECT_EQ(meter->title, "METER");
        EXPECT_EQ(meter->flags, kMeterFlags);
        EXPECT_FALSE(view->isLoaderShowing());

        world.settle();
        EXPECT_EQ(world.currentID(), ScreenConstants::SCREEN_METER);
        // A stack of one shows that the meter took the place of the login screen and was not laid
        // over it.
        EXPECT_EQ(world.navigator().stackSize(), 1u);
        EXPECT_EQ(world.navigator().title()->text(), "METER");
        EXPECT_FALSE(world.navigator().backButton()->visible());
        EXPECT_TRUE(world.navigator().sideMenuButton()->visible());
        EXPECT_FALSE(world.navigator().rewardView()->visible());
        EXPECT_FALSE(world.navigator().tipsButton()->visible());
    }
}

TEST(LoginMediatorTest, AfterALogoutTheNextLoginEventIsAgainFiledUnderTheLoginScreen)
{
    LoginWorld world;
    // One pair of replies is for the typed login and one for the login after the logout.
    world.web().immediateLogins = {ScriptedWebService::success(), ScriptedWebService::success()};
    world.web().immediateVersions = {ScriptedWebService::success(), ScriptedWebService::success()};
    world.showLogin();
    type(*world.login(), "ouder", "geheim");
    world.tapCentre(*world.login()->loginButton());
    world.settle();
    ASSERT_EQ(world.currentID(), ScreenConstants::SCREEN_METER);

    // The logout leads back with the data "LOGIN".
    Utils::saveEncryptedBoolean(world.harness().runtime().store(), StoreKeyConstants::EXPLICIT_LOGOUT, true);
    // The first login stored the credentials, so this form comes up filled. The switch set above
    // keeps it from logging in on its own, which would use up the second pair of replies before
    // the tap.
    world.showLogin("LOGIN");
    ASSERT_NE(world.login(), nullptr);
    EXPECT_EQ(world.login()->usernameField()->text(), "ouder");
    world.tapCentre(*world.login()->loginButton());

    // The list runs from the start of the world, so index 0 is the first login and index 1 the one
    // after the logout.
    const auto events = world.events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].category, "/APP/LOGIN");
}

// Each failure hides the busy indicator and shows its one alert; the
// listeners added at every attempt are registered once, so the success
// after two failures checks the version once.
TEST(LoginMediatorTest, FailedAttemptsEachShowOneAlertAndALaterSuccessRunsOnce)
{
    LoginWorld world;
    world.showLogin();
    auto* view = world.login();
    ASSERT_NE(view, nullptr);
    // Counts alerts that have fully closed, so a second alert for one failure would show up in the
    // total even if the text on screen looked right.
    int alertsClosed = 0;
    view->signalAlertHideComplete.add([&] { ++alertsClosed; });

    for (const char* message : {"Wrong user name or password", "Still wrong"}) {
        SCOPED_TRACE(message);
        type(*view, "ouder", "fout");
        world.tapCentre(*view->loginButton());
        EXPECT_TRUE(view->isLoaderShowing());
        world.web().replyLogin(ScriptedWebService::failure(1, std::string(message)));
        EXPECT_FALSE(view->isLoaderShowing());
        // After half a second the alert is up and can be read; the two further seconds below are
        // enough for it to close by itself, without a tap.
        world.settle(0.5);
        ASSERT_TRUE(view->isAlertShowing());
        EXPECT_EQ(world.harness().findFirst<Alert>()->text(), message);
        world.settle(2.0);
        EXPECT_FALSE(view->isAlertShowing());
        // The inputs keep their texts.
        EXPECT_EQ(view->passwordField()->text(), "fout");
    }
    EXPECT_EQ(alertsClosed, 2);

    type(*view, "ouder", "geheim");
    world.tapCentre(*view->loginButton());
    world.web().replyLogin(ScriptedWebService::success());
    // Three attempts give three login events, but only the third got past the login. Were a
    // listener added anew at each attempt, the one success would be handled three times and count
    // three version checks.
    EXPECT_EQ(world.count(EventConstants::LOGIN), 3u);
    EXPECT_EQ(world.count(EventConstants::VERSION_CHECK), 1u);
    EXPECT_EQ(world.events().size(), 1u);
    // The version check is still unanswered here, so the stored password is the work of the login
    // reply alone. The refused password must not be the one kept.
    EXPECT_FALSE(Utils::loadEncryptedString(world.harness().runtime().store(), StoreKeyConstants::PASSWORD) == "fout");
}

TEST(LoginMediatorTest, FailuresLeaveTheParentOnTheLoginScreenWithTheMessage)
{
    struct Row {
        const char* what;
        bool versionFails;
        std::optional<std::string> message;
        const char* shown;
    };
    // The message of the reply is shown as it stands, whichever of the two requests failed. A
    // missing message and an empty one both give the general text, so the parent never gets a
    // blank alert.
    const std::vector<Row> rows = {
        {"the server refuses the login", false, "Wrong user name or password", "Wrong user name or password"},
        {"a session that ended (status 2) is just a message here", false, "Please log in again", "Please log in again"},
        {"the version check fails", true, "bad version request", "bad version request"},
        {"a reply without a message", false, std::nullopt,
         "Processing your information failed. Please try again later."},
        {"a reply with an empty message", true, std::string(),
         "Processing your information failed. Please try again later."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        LoginWorld world;
        world.showLogin();
        auto* view = world.login();
        ASSERT_NE(view, nullptr);
        type(*view, "ouder", "geheim");
        world.tapCentre(*view->loginButton());
        // The two branches mark where storing happens. A failed version check comes after an
        // accepted login, so the credentials are in the store; a refused login leaves the password
        // unset.
        if (row.versionFails) {
            world.web().replyLogin(ScriptedWebService::success());
            world.web().replyVersion(ScriptedWebService::failure(1, row.message));
            // Stored already: the next start logs in on its own.
            EXPECT_EQ(Utils::loadEncryptedString(world.harness().runtime().store(), StoreKeyConstants::PASSWORD),
                      "geheim");
            EXPECT_FALSE(
                Utils::loadEncryptedBoolean(world.harness().runtime().store(), StoreKeyConstants::EXPLICIT_LOGOUT));
        } else {
            world.web().replyLogin(ScriptedWebService::failure(row.message ? 1 : 0, row.message));
            EXPECT_EQ(Utils::loadEncryptedString(world.harness().runtime().store(), StoreKeyConstants::PASSWORD),
                      std::nullopt);
        }
        world.settle(0.5);
        EXPECT_FALSE(view->isLoaderShowing());
        ASSERT_TRUE(view->isAlertShowing());
        EXPECT_EQ(world.harness().findFirst<Alert>()->text(), row.shown);
        world.settle(3.0);
        // The same view object is still there, and the one screen request counted is that of
        // showLogin, so a failure neither rebuilds the login screen nor moves on.
        EXPECT_EQ(world.login(), view);
        EXPECT_EQ(world.count(EventConstants::CHANGE_SCREEN), 1u);
    }
}

TEST(LoginMediatorTest, ForcedUpdateDialogDownloadsKeepingItOpenAndCancelClosesIt)
{
    LoginWorld world;
    world.showLogin();
    auto* view = world.login();
    ASSERT_NE(view, nullptr);
    type(*view, "ouder", "geheim");
    world.tapCentre(*view->loginButton());
    world.web().replyLogin(ScriptedWebService::success());
    // This reply is a third outcome beside success and failure: it brings a text and a link, and
    // the view answers with a dialog in place of an alert.
    world.web().replyVersion(ScriptedWebService::forced("Please update Kwibo", "https://example.org/kwibo"));
    world.settle(0.5);

    EXPECT_FALSE(view->isLoaderShowing());
    ASSERT_NE(view->dialog(), nullptr);
    ASSERT_TRUE(view->dialog()->isBuilt());
    EXPECT_EQ(view->dialog()->text(), "Please update Kwibo");
    EXPECT_EQ(view->dialog()->okButton()->label(), "download");
    EXPECT_EQ(view->dialog()->cancelButton()->label(), "cancel");
    // The only request is that for the login screen: a forced update holds back the meter.
    EXPECT_EQ(world.count(EventConstants::CHANGE_SCREEN), 1u);

    world.tapCentre(*view->dialog()->okButton());
    // The tap hands the link to the browser and leaves the dialog open, so the parent coming back
    // from the browser still finds it.
    EXPECT_EQ(world.browser.opened, std::vector<std::string>{"https://example.org/kwibo"});
    ASSERT_NE(view->dialog(), nullptr);

    // A newer reply while the dialog is up: the link follows it, the text stays.
    auto newer = std::make_shared<VersionCheckVO>();
    newer->forceUpdate = true;
    newer->message = "Another text";
    newer->url = "https://example.org/kwibo-2";
    // The pointer is kept to show that a second call reuses the open dialog and does not put
    // another one over it.
    Dialog* open = view->dialog();
    view->showVersionDialog(newer);
    EXPECT_EQ(view->dialog(), open);
    EXPECT_EQ(view->dialog()->text(), "Please update Kwibo");
    // Tapping is the only way to see the new link, since the dialog shows just its text, which did
    // not change.
    world.tapCentre(*view->dialog()->okButton());
    EXPECT_EQ(world.browser.opened.back(), "https://example.org/kwibo-2");

    // A link that is not a web link is never handed to the browser.
    newer->url = "file:///etc/passwd";
    // The link was changed inside the object the view already received, without a new
    // showVersionDialog. The view therefore has to read the link at the moment of the tap; with a
    // copy taken earlier this tap would open the second link again and the count would be three.
    world.tapCentre(*view->dialog()->okButton());
    EXPECT_EQ(world.browser.opened.size(), 2u);

    world.tapCentre(*view->dialog()->cancelButton());
    world.settle(0.1);
    // Cancel removes the dialog from the view and from the display tree, while the login screen
    // and both typed texts stay.
    EXPECT_EQ(view->dialog(), nullptr);
    EXPECT_EQ(world.harness().findFirst<Dialog>(), nullptr);
    EXPECT_EQ(world.login(), view);
    EXPECT_EQ(view->usernameField()->text(), "ouder");
    EXPECT_EQ(view->passwordField()->text(), "geheim");

    // A further login asks the server again.
    world.tapCentre(*view->loginButton());
    world.web().replyLogin(ScriptedWebService::success());
    // The earlier forced reply is not remembered: the second accepted login sends a second version
    // check.
    EXPECT_EQ(world.count(EventConstants::VERSION_CHECK), 2u);
}

// A flag tap restarts the analytics session with the new market's
// property, stores the market and asks for a new login screen titled in
// the market being left; the new screen comes up in the new language.
TEST(LoginMediatorTest, FlagTapSwitchesTheMarketRestartingAnalyticsAndRebuildingTheScreen)
{
    struct Row {
        const char* flag;
        const char* market;
        const char* property;
        const char* loginText;
        bool analytics;
    };
    // The us row taps the flag of the market already in use and still expects a new session and a
    // new screen. The last row repeats pl with analytics unsupported, where no session may start
    // but the market must change all the same.
    const std::vector<Row> rows = {
        {LoginView::FLAG_NL, "nl", GAConstants::SESSION_KEY_PRODUCTION_NL, "Inloggen", true},
        {LoginView::FLAG_US, "us", GAConstants::SESSION_KEY_PRODUCTION_US, "Log in", true},
        {LoginView::FLAG_PL, "pl", GAConstants::SESSION_KEY_PRODUCTION_PL, "Zaloguj się", true},
        {LoginView::FLAG_PL, "pl", "", "Zaloguj się", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.flag) + (row.analytics ? "" : " without analytics"));
        LoginWorld world("us");
        world.showLogin();
        auto* old = world.login();
        ASSERT_NE(old, nullptr);
        // The first screen has already counted its own reload, so the later check compares with
        // this start value and expects exactly one more.
        const auto reloads = world.count(EventConstants::LANGUAGE_RELOADED);
        platform::AnalyticsTracker::setSupportedOverride(row.analytics);
        // Drops what the first screen recorded, so that sessions[0] below can only be the one
        // started by the tap.
        world.analytics().clear();

        auto* flag = old->countryContainer()->childByName(row.flag);
        ASSERT_NE(flag, nullptr);
        world.tapCentre(*flag);

        // Checked before time passes: the market is stored and the old view renamed to it within
        // the tap, ahead of the new screen, which reads the stored market when it loads its texts.
        EXPECT_EQ(Utils::loadEncryptedString(world.harness().runtime().store(), StoreKeyConstants::COUNTRY),
                  row.market);
        EXPECT_EQ(old->countryCode(), row.market);
        const auto& sessions = world.analytics().sessions();
        if (row.analytics) {
            ASSERT_EQ(sessions.size(), 1u);
            EXPECT_EQ(sessions[0].propertyId, row.property);
            EXPECT_EQ(sessions[0].dispatchIntervalSeconds, 20);
        } else {
            EXPECT_TRUE(sessions.empty());
        }
        const auto* request = world.last(EventConstants::CHANGE_SCREEN);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->screen, ScreenConstants::SCREEN_LOGIN);
        // The title is taken while the old table is still loaded. In the nl row it reads Log in
        // here, although the button of the new screen will read Inloggen.
        EXPECT_EQ(request->title, "Log in");
        EXPECT_EQ(request->flags, kLoginFlags);

        world.settle();
        auto* fresh = world.login();
        ASSERT_NE(fresh, nullptr);
        // The market change makes a new view and does not relabel the old one; the stack of one
        // shows that the old screen was replaced.
        EXPECT_NE(fresh, old);
        EXPECT_EQ(world.navigator().stackSize(), 1u);
        EXPECT_EQ(fresh->countryCode(), row.market);
        EXPECT_EQ(fresh->loginButton()->label(), row.loginText);
        EXPECT_EQ(world.count(EventConstants::LANGUAGE_RELOADED), reloads + 1);
        auto* marked = fresh->countryContainer()->childByName(row.flag);
        // The marker shares its x with the flag of the new market, which ties the highlighted flag
        // to the stored value.
        EXPECT_FLOAT_EQ(fresh->marker()->x(), marked->x());
        if (row.analytics) {
            // The new session carries the device and version with every hit.
            const auto& hits = world.analytics().hits();
            ASSERT_FALSE(hits.empty());
            const std::vector<platform::AnalyticsCustomVar> vars = {{1, "OS", LoginWorld::OS},
                                                                    {2, "VERSION", LoginWorld::VERSION}};
            EXPECT_EQ(hits.back().customVars, vars);
            EXPECT_FALSE(hits.back().anonymizeIp);
            EXPECT_FALSE(world.harness().runtime().analytics().debug());
        }
    }
}

// While the screens change a flag takes no tap: the new login screen could
// not follow, and the store would name another market than the screen.
TEST(LoginMediatorTest, AFlagTappedWhileTheScreensChangeChangesNoMarket)
{
    struct Row {
        const char* what;
        // Another flag tapped first (0.1 s before), or none.
        const char* first;
        const char* market;
        const char* loginText;
    };
    const std::vector<Row> rows = {
        {"a second flag while the first one's screen comes in", LoginView::FLAG_NL, "nl", "Inloggen"},
        {"a flag while the first screen still fades in", nullptr, "us", "Log in"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        LoginWorld world("us");
        world.showLogin();
        auto* old = world.login();
        ASSERT_NE(old, nullptr);
        // Both branches end with the screens in motion. In the first, the tapped flag has asked
        // for a new login screen and 0.1 s is too short for it to finish coming in.
        if (row.first != nullptr) {
            world.tapCentre(*old->countryContainer()->childByName(row.first));
            world.harness().advance(0.1);
        } else {
            // A new login screen of the same market, tapped as it fades in.
            world.shell().changeScreen(std::make_shared<ScreenVO>(ScreenVO::loginRoot(std::string())));
            // The pointer is fetched again on each try, because the login screen now wanted is a
            // new object. The wait ends once its flags exist, as a tap needs one to aim at.
            ASSERT_TRUE(world.harness().runUntil([&] {
                old = world.login();
                return old != nullptr && old->countryContainer() != nullptr;
            }));
            // Makes sure that the screens are still changing. With an idle navigator the tap would
            // be a normal market change and the row would test nothing.
            ASSERT_FALSE(world.navigator().isIdle());
        }
        // Taken after the first flag's own request, so the comparison below covers the second tap
        // alone.
        const auto requests = world.count(EventConstants::CHANGE_SCREEN);
        world.tapCentre(*old->countryContainer()->childByName(LoginView::FLAG_PL));
        EXPECT_EQ(world.count(EventConstants::CHANGE_SCREEN), requests) << "no new login screen asked for";
        // The store keeps nl from the first tap, or us if there was none. A stored pl would
        // disagree with the screen that comes up.
        EXPECT_EQ(Utils::loadEncryptedString(world.harness().runtime().store(), StoreKeyConstants::COUNTRY),
                  row.market);

        world.settle();
        auto* shown = world.login();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->countryCode(), row.market);
        EXPECT_EQ(shown->loginButton()->label(), row.loginText);
    }
}

TEST(LoginMediatorTest, AMarketChangeWithRememberedCredentialsLogsInAgainOnTheNewScreen)
{
    LoginWorld world("us");
    world.store(StoreKeyConstants::USERNAME, "ouder");
    world.store(StoreKeyConstants::PASSWORD, "geheim");
    // The automatic login of the first screen fails; the parent picks nl.
    world.showLogin();
    // The failed reply leaves the remembered credentials in the store and the logout switch unset,
    // which is what lets the next login screen log in by itself.
    world.web().replyLogin(ScriptedWebService::failure(0, std::string("offline")));
    // Long enough for the alert of the failure to come and go: the failure test above sees it
    // closed after 0.5 + 2.0 s.
    world.settle(2.5);
    auto* old = world.login();
    ASSERT_NE(old, nullptr);
    // Queued only now, since replies queued before showLogin would have answered the first
    // automatic login.
    world.web().immediateLogins.push_back(ScriptedWebService::success());
    world.web().immediateVersions.push_back(ScriptedWebService::success());
    world.tapCentre(*old->countryContainer()->childByName(LoginView::FLAG_NL));
    world.settle();

    // The new screen logged in while the old one was still sliding out
    // (two screens on the stack); only the new one acted on the replies.
    const auto logins = world.count(EventConstants::LOGIN);
    ASSERT_EQ(logins, 2u);
    std::size_t stackedAtSecondLogin = 0;
    int seen = 0;
    // Each bus entry carries the stack size at the time it was sent. The counter moves only on
    // login entries: the first, the failed one, brings it to 1 and is passed over; the second
    // brings it to 2 and its stack size is kept.
    for (const auto& entry : world.bus) {
        if (entry.type == EventConstants::LOGIN && ++seen == 2) {
            stackedAtSecondLogin = entry.stacked;
        }
    }
    EXPECT_EQ(stackedAtSecondLogin, 2u);
    // Had the old screen acted on the success as well, there would be two version checks and two
    // analytics events.
    EXPECT_EQ(world.count(EventConstants::VERSION_CHECK), 1u);
    EXPECT_EQ(world.events().size(), 1u);
    EXPECT_EQ(world.last(EventConstants::CHANGE_SCREEN)->screen, ScreenConstants::SCREEN_METER);
    world.settle();
    EXPECT_EQ(world.currentID(), ScreenConstants::SCREEN_METER);
}

// An automatic login starts before the screen fades in; replies that come
// back during the fade must still lead to the meter, although the presenter
// takes no request until the fade has ended.
TEST(LoginMediatorTest, AnAutomaticLoginAnsweredDuringTheFadeInStillOpensTheMeter)
{
    for (const bool withinTheRequest : {true, false}) {
        SCOPED_TRACE(withinTheRequest ? "replies within the requests" : "replies 0.1 s into the fade");
        LoginWorld world;
        world.store(StoreKeyConstants::USERNAME, "ouder");
        world.store(StoreKeyConstants::PASSWORD, "geheim");
        // Queued before the screen is requested, because the automatic login goes out ahead of the
        // fade and takes its replies at once.
        if (withinTheRequest) {
            world.web().immediateLogins.push_back(ScriptedWebService::success());
            world.web().immediateVersions.push_back(ScriptedWebService::success());
        }
        world.shell().changeScreen(std::make_shared<ScreenVO>(ScreenVO::loginRoot(std::string())));
        auto* view = world.login();
        ASSERT_NE(view, nullptr);
        view->signalShow.add([&] {
            // Scheduling from signalShow counts the 0.1 s from the start of the fade, however long
            // the build took before it. In the other case the replies are already in and the
            // listener does nothing.
            if (!withinTheRequest) {
                world.harness().tweens().delayedCall(0.1, [&] {
                    world.web().replyLogin(ScriptedWebService::success());
                    world.web().replyVersion(ScriptedWebService::success());
                });
            }
        });
        // Busy all through the fade, answered or not.
        int fadingFrames = 0;
        int busyFadingFrames = 0;
        // The meter replaces and destroys this view at some frame of the loop, so the token tells
        // whether the pointer may still be used.
        const auto alive = view->lifetimeToken();
        for (int frame = 0; frame < 120 && !alive.expired(); ++frame) {
            world.harness().step();
            // Asked again after the step, because the step itself can destroy the view and the
            // lines below read from it.
            if (alive.expired()) {
                break;
            }
            // A view that is not built yet is no part of the fade, so only built frames with an
            // alpha below 1 count.
            if (view->isBuilt() && view->alpha() < 1.0f) {
                ++fadingFrames;
                busyFadingFrames += view->isLoaderShowing() ? 1 : 0;
            }
        }
        // Guards the comparison below, which would also hold for zero busy frames out of zero
        // fading ones.
        EXPECT_GT(fadingFrames, 20);
        EXPECT_EQ(busyFadingFrames, fadingFrames);
        world.settle(2.0);
        EXPECT_EQ(world.count(EventConstants::VERSION_CHECK), 1u);
        // The request for the meter came while the presenter took none, so arriving here means
        // that it was held until the fade ended and not lost.
        EXPECT_EQ(world.currentID(), ScreenConstants::SCREEN_METER);
        EXPECT_EQ(world.navigator().stackSize(), 1u);
    }
}

TEST(LoginMediatorTest, LostPasswordAndExplanationComeOverTheLoginScreenAndGoBackToIt)
{
    struct Row {
        const char* what;
        const char* screen;
        const char* title;
    };
    const std::vector<Row> rows = {
        {"the lost-password text", ScreenConstants::SCREEN_FORGOT_PASSWORD, "Password"},
        {"the explanation button", ScreenConstants::SCREEN_EXPLANATION, "About Kwibo"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        LoginWorld world;
        world.showLogin();
        auto* view = world.login();
        ASSERT_NE(view, nullptr);
        // A half-typed password, to show that a visit to another screen does not cost the parent
        // the entry.
        type(*view, "ouder", "half");
        // The conversion to std::string compares the characters; two const char pointers would be
        // compared by address.
        if (std::string(row.screen) == ScreenConstants::SCREEN_FORGOT_PASSWORD) {
            // The touch area reaches above the text: its top edge counts.
            const auto area = view->forgotPasswordArea()->getBounds(&world.harness().stage());
            // One unit below the top edge of the area, in stage coordinates, so a touch area
            // shrunk to the text itself would miss this tap.
            world.harness().tap(area.x + 5, area.y + 1);
        } else {
            world.tapCentre(*view->explanationButton());
        }
        const auto* request = world.last(EventConstants::CHANGE_SCREEN);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->screen, row.screen);
        EXPECT_EQ(request->title, row.title);
        EXPECT_EQ(request->flags, kCoveringFlags);
        world.settle();
        EXPECT_EQ(world.currentID(), row.screen);
        // The login view is hidden but kept alive under the covering screen, which is why the same
        // pointer can be used again after going back.
        EXPECT_FALSE(view->visible());

        world.navigator().signalBack.dispatch();
        world.settle();
        EXPECT_EQ(world.login(), view);
        EXPECT_TRUE(view->visible());
        // The screen must be back at its resting place, not just visible somewhere on its way in.
        EXPECT_FLOAT_EQ(view->x(), 0.0f);
        EXPECT_EQ(view->passwordField()->text(), "half");
        EXPECT_EQ(world.navigator().stackSize(), 1u);
    }
}

TEST(LoginMediatorTest, TheLocaleFileOfTheStoredMarketIsLoadedBeforeTheBuild)
{
    struct Row {
        const char* what;
        const char* stored;
        const char* marked;
        const char* loginText;
    };
    // A value that is none of the known markets also moves the marker to the us flag, so the
    // marked flag and the language agree.
    const std::vector<Row> rows = {
        {"market nl", "nl", LoginView::FLAG_NL, "Inloggen"},
        {"market pl", "pl", LoginView::FLAG_PL, "Zaloguj się"},
        {"a stored value that is no market reads the us file", "../nl", LoginView::FLAG_US, "Log in"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        LoginWorld world("us");
        // Written before showLogin, because the stored market is read when the login screen comes
        // up; it replaces the us the world began with.
        Utils::saveEncryptedString(world.harness().runtime().store(), StoreKeyConstants::COUNTRY, row.stored);
        world.showLogin();
        auto* view = world.login();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->isBuilt());
        EXPECT_EQ(view->loginButton()->label(), row.loginText);
        // Asks the table directly as well, so a right label cannot hide a table still holding
        // another language.
        EXPECT_EQ(Loc(LocaleKeyConstants::LOGIN), row.loginText);
        EXPECT_FLOAT_EQ(view->marker()->x(), view->countryContainer()->childByName(row.marked)->x());
        EXPECT_EQ(world.count(EventConstants::LANGUAGE_RELOADED), 1u);
    }
}

// Without its locale file the screen still builds, every text its key in
// brackets, so the parent is never left before an empty screen.
TEST(LoginMediatorTest, AnUnreadableLocaleFileGivesAnEmptyTableAndTheScreenStillBuilds)
{
    // Declared before the world and therefore destroyed after it, so the directory exists as long
    // as the screen that reads from it.
    loopback::TempDirectory app;
    // Read before the application directory is switched, as the link to the assets needs the real
    // location.
    const auto real = platform::Directories::applicationDirectory();
    std::filesystem::create_symlink(real / "assets", app / "assets");
    // The assets are reachable through the link while the locales directory is empty, so the texts
    // are the only thing the screen lacks.
    std::filesystem::create_directories(app / "locales");

    LoginWorld world("us");
    // Puts an old text into the table first. If the failed load left the table alone, the button
    // would read from before and not its bracketed key.
    Globals::InitLocalizationData("SECTION LOGIN;\r\nLOGIN;from before\r\n");
    // Switched after the world is set up and before the login screen is asked for, so it is the
    // screen's own load that finds no file.
    platform::Directories::setApplicationDirectory(app.path());
    world.showLogin();

    auto* view = world.login();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isBuilt());
    EXPECT_TRUE(Globals::LocData().empty());
    EXPECT_EQ(view->loginButton()->label(), "[LOGIN]");
    EXPECT_EQ(view->usernameField()->prompt(), "[USER_NAME]");
    // The reload is announced even though nothing could be read, and the checks below show that
    // the fade still ran to its end.
    EXPECT_EQ(world.count(EventConstants::LANGUAGE_RELOADED), 1u);
    EXPECT_TRUE(world.navigator().isIdle());
    EXPECT_FLOAT_EQ(view->alpha(), 1.0f);
}

// Once the meter has replaced it, the login screen's mediator is gone with
// its view: late replies reach nothing.
TEST(LoginMediatorTest, RepliesAfterTheLoginScreenLeftReachNothing)
{
    LoginWorld world;
    world.web().immediateLogins.push_back(ScriptedWebService::success());
    world.web().immediateVersions.push_back(ScriptedWebService::success());
    world.showLogin();
    type(*world.login(), "ouder", "geheim");
    world.tapCentre(*world.login()->loginButton());
    world.settle();
    ASSERT_EQ(world.currentID(), ScreenConstants::SCREEN_METER);
    // Taken after the meter has settled, so a further entry could only come from the late replies.
    const auto before = world.bus.size();

    // Both outcomes are tried, because each would leave its own trace if someone still listened: a
    // success a version check or a screen request, a failure an alert.
    world.web().replyLogin(ScriptedWebService::success());
    world.web().replyVersion(ScriptedWebService::success());
    world.web().replyVersion(ScriptedWebService::failure(1, std::string("late")));
    world.settle();
    EXPECT_EQ(world.bus.size(), before);
    EXPECT_EQ(world.currentID(), ScreenConstants::SCREEN_METER);
    EXPECT_EQ(world.harness().findFirst<Alert>(), nullptr);
}

TEST(LoginMediatorTest, LocaleFilesAreOnlyTheThreeMarkets)
{
    EXPECT_EQ(LoginMediator::localeFileFor("nl"), "locales/nl.csv");
    EXPECT_EQ(LoginMediator::localeFileFor("pl"), "locales/pl.csv");
    // The match is exact, so capital NL falls back to us like an unknown or empty market. The
    // given text never becomes part of the path: ../../etc/passwd also yields locales/us.csv.
    for (const char* other : {"us", "", "NL", "../../etc/passwd", "de"}) {
        EXPECT_EQ(LoginMediator::localeFileFor(other), "locales/us.csv") << other;
    }
}

} // namespace
} // namespace kwibo
