// The login screen against the web API on a loopback server, through the
// app's own commands, web service and HTTP client.
#include "app/model/service/JSONWebService.h"
#include "app/theme/KWButton.h"
#include "app/theme/KWTextInput.h"
#include "app/view/ShellServerTest.h"
#include "app/view/components/Alert.h"
#include "app/view/components/Dialog.h"
#include "app/view/login/LoginWorld.h"
#include "loopback/FakeWebApi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kwibo {
namespace {

using loopback::FakeWebApi;
using testing::LoginWorld;

// The base class supplies the loopback server, used below as api_ and server_, and
// serverRuntime(), the runtime options handed to the world.
class LoginServerTest : public testing::ShellServerTest {
protected:
    // Frames on virtual time while the network runs for real, until `done`.
    bool run(const std::function<bool()>& done)
    {
        // The limit runs on the real clock, because virtual time moves with the frames however
        // long the network takes; without a result the wait ends after five seconds with false.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            // Waiting up to 5 ms for the network before each frame keeps the loop from racing
            // through virtual time while the server works.
            world_.harness().runtime().http().waitForActivity(std::chrono::milliseconds(5));
            world_.harness().step();
        }
        return true;
    }

    void logIn(const std::string& username, const std::string& password)
    {
        // login() gives null for any other screen, so the login screen has to be on top when this
        // is called.
        auto* view = world_.login();
        view->usernameField()->setText(username);
        view->passwordField()->setText(password);
        world_.tapCentre(*view->loginButton());
    }

    // The false keeps the app's own web service; with the scripted one the logins would not reach
    // the server.
    LoginWorld world_{"us", 320, 480, false, serverRuntime()};
};

TEST_F(LoginServerTest, AWrongPasswordShowsTheServersMessageAndTheRightOneOpensTheMeter)
{
    world_.showLogin();
    ASSERT_NE(world_.login(), nullptr);
    LoginView* view = world_.login();

    logIn("ouder", "fout");
    ASSERT_TRUE(run([&] { return view->isAlertShowing(); }));
    EXPECT_FALSE(view->isLoaderShowing());
    world_.settle(0.5);
    EXPECT_EQ(world_.harness().findFirst<Alert>()->text(), "Wrong user name or password");
    // A refused login leaves no password in the store, where the next start would find it and log
    // in with it.
    EXPECT_EQ(Utils::loadEncryptedString(world_.harness().runtime().store(), StoreKeyConstants::PASSWORD),
              std::nullopt);
    world_.settle(2.0);

    logIn("ouder", "geheim");
    // The condition asks the world for the current screen and not view, since the login screen
    // gives way to the meter here.
    ASSERT_TRUE(run([&] { return world_.currentID() == ScreenConstants::SCREEN_METER; }));
    world_.settle();
    // A stack of one means the meter replaced the login screen instead of being laid over it.
    EXPECT_EQ(world_.navigator().stackSize(), 1u);
    EXPECT_EQ(Utils::loadEncryptedString(world_.harness().runtime().store(), StoreKeyConstants::USERNAME), "ouder");
    EXPECT_EQ(Utils::loadEncryptedString(world_.harness().runtime().store(), StoreKeyConstants::PASSWORD), "geheim");
    EXPECT_EQ(world_.accounts().account()->id, 42);

    std::vector<std::string> paths;
    std::vector<std::pair<std::string, std::string>> versionFields;
    for (const auto& request : server_.requests()) {
        paths.push_back(request.path);
        if (request.path == "/ordavel/version") {
            versionFields = request.formFields();
        }
    }
    // The meter screen that follows may already have asked for the children.
    ASSERT_GE(paths.size(), 3u);
    // Refused login, accepted login, version check: the first login sends no check. The size test
    // above keeps begin() + 3 in range.
    EXPECT_EQ(std::vector<std::string>(paths.begin(), paths.begin() + 3),
              (std::vector<std::string>{"/login", "/login", "/ordavel/version"}));
    EXPECT_EQ(versionFields,
              (std::vector<std::pair<std::string, std::string>>{{"version", "2.3.4"}, {"platform", "ios"}}));
}

TEST_F(LoginServerTest, AForcedUpdateFromTheServerOpensTheDialogWithItsText)
{
    // The reply is set before the screen is shown, because the credentials stored below start the
    // login without a tap.
    api_.set("/ordavel/version", FakeWebApi::json(R"({"statusCode":0,"forceUpdate":true,"message":"Update Kwibo",)"
                                                  R"("url":"https://example.org/kwibo"})"));
    Utils::saveEncryptedString(world_.harness().runtime().store(), StoreKeyConstants::USERNAME, "ouder");
    Utils::saveEncryptedString(world_.harness().runtime().store(), StoreKeyConstants::PASSWORD, "geheim");
    world_.showLogin();
    LoginView* view = world_.login();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(run([&] { return view->dialog() != nullptr; }));
    EXPECT_EQ(view->dialog()->text(), "Update Kwibo");
    EXPECT_EQ(view->versionCheckVO()->url, "https://example.org/kwibo");
    EXPECT_FALSE(view->isLoaderShowing());
}

} // namespace
} // namespace kwibo
