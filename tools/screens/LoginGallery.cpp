// Draws the login screen as the app shows it at start, in each market, on
// the five screen sizes (ScreenGallery), and in one market
// also with the form filled in and with the forced-update dialog; writes one
// PNG per scene into the folder given (build/screens through the "screens"
// target). For a person to look at.
#include "GalleryMain.h"
#include "ScreenGallery.h"
#include "app/model/constants/ScreenConstants.h"
#include "app/theme/KWTextInput.h"
#include "app/view/login/LoginView.h"
#include "app/view/navigator/NavigatorShell.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kwibo {
namespace {

using testing::NavigatorShell;

LoginView* showLogin(NavigatorShell& shell)
{
    shell.changeScreen(std::make_shared<ScreenVO>(ScreenVO::loginRoot(std::string())));
    shell.settle();
    return dynamic_cast<LoginView*>(shell.navigator().currentScreen());
}

struct Scene {
    std::string name;
    // Only in the markets listed (empty: every market).
    std::vector<std::string> markets;
    std::function<void(LoginView&, NavigatorShell&)> build;
};

std::vector<Scene> scenes()
{
    return {
        {"start", {}, [](LoginView&, NavigatorShell&) {}},
        {"filled",
         {"pl"},
         [](LoginView& view, NavigatorShell&) {
             view.usernameField()->setText("rodzic.kowalski");
             view.passwordField()->setText("tajne-hasło");
         }},
        {"update",
         {"nl"},
         [](LoginView& view, NavigatorShell& shell) {
             auto reply = std::make_shared<VersionCheckVO>();
             reply->forceUpdate = true;
             reply->message = "Er is een nieuwe versie van Kwibo. Download deze om verder te gaan.";
             reply->url = "https://example.org/kwibo";
             view.showVersionDialog(reply);
             shell.harness().advance(0.5);
         }},
    };
}

using Size = ScreenGallery::Size;

int run(const std::filesystem::path& out)
{
    std::filesystem::create_directories(out);
    const auto& sizes = ScreenGallery::phoneSizes();
    int written = 0;
    for (const std::string market : {"nl", "us", "pl"}) {
        for (const Scene& scene : scenes()) {
            if (!scene.markets.empty() &&
                std::find(scene.markets.begin(), scene.markets.end(), market) == scene.markets.end()) {
                continue;
            }
            for (const Size& size : sizes) {
                NavigatorShell shell(size.width, size.height, market);
                LoginView* view = showLogin(shell);
                if (view == nullptr || !view->isBuilt()) {
                    std::fprintf(stderr, "login gallery: the login screen did not build (%s)\n", market.c_str());
                    return 1;
                }
                scene.build(*view, shell);
                const auto file =
                    ScreenGallery::fileFor(out, "login-" + scene.name + "-" + market, {size.width, size.height});
                if (!ScreenGallery::save("login gallery", shell.harness(), file)) {
                    return 1;
                }
                ++written;
            }
        }
    }
    std::printf("login gallery: %d screenshots in %s\n", written, out.c_str());
    return 0;
}

} // namespace
} // namespace kwibo

int main(int argc, char** argv)
{
    return kwibo::screens::galleryMain(argc, argv, "login gallery", kwibo::run);
}
