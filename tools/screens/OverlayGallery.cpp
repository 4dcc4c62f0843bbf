// Draws the navigation bar in each of its button combinations, the busy
// indicator, an alert, the two dialogs, a first-run tip and the placeholder
// screens, as the app shows them at the five screen sizes (ScreenGallery),
// and writes one PNG per scene into the folder given
// (build/screens through the "screens" target). For a person to look at.
#include "GalleryMain.h"
#include "ScreenGallery.h"
#include "app/Loc.h"
#include "app/model/constants/ScreenConstants.h"
#include "app/view/components/Dialog.h"
#include "app/view/components/DialogRating.h"
#include "app/view/general/ScreenView.h"
#include "app/view/locale/Globals.h"
#include "app/view/locale/LocaleKeyConstants.h"
#include "app/view/navigator/NavigatorShell.h"
#include "platform/files/Directories.h"
#include "platform/files/FileSystem.h"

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

using Key = LocaleKeyConstants;
using Data = ScreenVO::Data;
using testing::NavigatorShell;

// Every Polish letter with a mark, upper-cased by the bar, and long enough
// to need fitting.
constexpr const char* kLongPolishTitle = "Zażółć gęślą jaźń: ustawienia powiadomień";

// Id 7 has to stay equal to the 7 that childsMeter passes as the meter's data, since that number
// is what ties the screen to this child.
std::shared_ptr<ChildVO> anna()
{
    auto child = std::make_shared<ChildVO>();
    child->id = 7;
    child->firstname = "Anna";
    return child;
}

// Changes the screen and lets the shell settle before returning, so a scene can go straight on to
// work with the new screen. The screen data is handed over by move.
void show(NavigatorShell& shell, std::shared_ptr<ScreenVO> screenVO)
{
    shell.changeScreen(std::move(screenVO));
    shell.settle();
}

// Logged in and a child picked: the meter with the bar, the side-menu,
// reward and tips buttons.
void childsMeter(NavigatorShell& shell)
{
    // The child list is filled before any screen is shown, so that the id given to the meter below
    // already belongs to a child in the list.
    shell.children().setChildren(ChildList{anna()});
    show(shell, std::make_shared<ScreenVO>(ScreenVO::loginRoot(std::string())));
    // The meter gets the child's id as an std::int32_t, not the child itself. It is entered as the
    // first screen of the stack, without a back button, so a scene that shows another screen
    // afterwards starts from the meter.
    show(
        shell,
        std::make_shared<ScreenVO>(ScreenVO{
            .id = ScreenConstants::SCREEN_METER, .data = std::int32_t{7}, .backEnabled = false, .firstInStack = true}));
}

// The reference belongs to the screen showing at the moment of the call. Fetch it again after each
// show(), because the screen it named before may have been replaced.
ScreenView& current(NavigatorShell& shell)
{
    return *shell.navigator().currentScreen();
}

// One picture to draw. The name becomes part of the file name, so two scenes with the same name
// would write over each other's files.
struct Scene {
    std::string name;
    // Only in the markets listed (empty: every market).
    std::vector<std::string> markets;
    // Runs once for each market and size, each time on a new shell, so it has to set up everything
    // it needs itself, starting with the child and the meter.
    std::function<void(NavigatorShell&)> build;
};

// Makes one scene of the navigation bar. The two flags are captured by value because the lambda
// runs long after this call has returned; references to the parameters would dangle by then.
Scene barScene(const std::string& name, bool back, bool sideMenu)
{
    // Limited to "pl" because the title is a fixed Polish text that does not come from the locale
    // file. A bar scene therefore gives five pictures, one per size.
    return {"bar-" + name, {"pl"}, [back, sideMenu](NavigatorShell& shell) {
                childsMeter(shell);
                // Reward and tips come with the side-menu button on the
                // child's screens, and go with it elsewhere.
                show(shell, std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_SETTINGS,
                                                                .data = std::string(kLongPolishTitle),
                                                                .backEnabled = back,
                                                                .sideMenuEnabled = sideMenu,
                                                                .rewardEnabled = sideMenu,
                                                                .tipsEnabled = sideMenu}));
            }};
}

// Builds the list of scenes without drawing anything. Loc is called inside the lambdas, so a text
// is looked up when run() calls build, after that market's locale has been loaded. The four bar
// scenes give 4 x 5 = 20 pictures and the other seven 7 x 2 x 5 = 70, so a full run writes 90.
std::vector<Scene> scenes()
{
    return {
        barScene("none", false, false),
        barScene("back", true, false),
        barScene("sidemenu", false, true),
        barScene("back-sidemenu", true, true),
        {"loader",
         {},
         [](NavigatorShell& shell) {
             childsMeter(shell);
             current(shell).showLoader();
             // Half a second passes before the frame is saved, so the picture shows the indicator
             // after that time and not at the instant it was asked for.
             shell.harness().advance(0.5);
         }},
        {"alert",
         {},
         [](NavigatorShell& shell) {
             childsMeter(shell);
             current(shell).showAlert(Loc(Key::WEBSERVICE_FAILED));
             shell.harness().advance(0.5);
         }},
        {"dialog",
         {},
         [](NavigatorShell& shell) {
             childsMeter(shell);
             show(shell, std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_COUPON_CREATE,
                                                             .data = Loc(Key::COUPON_TITLE),
                                                             .rewardEnabled = false}));
             // Taken after show(), so the dialog is added to the coupon screen and not to the
             // meter that came before it.
             auto& screen = current(shell);
             screen.emplaceChild<Dialog>(screen.services(), Loc(Key::SEND_COUPON) + " Anna", Loc(Key::DIALOG_SEND),
                                         Loc(Key::DIALOG_CANCEL));
             shell.harness().advance(0.5);
         }},
        {"rating",
         {},
         [](NavigatorShell& shell) {
             childsMeter(shell);
             show(shell, std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_COUPON_CREATE,
                                                             .data = Loc(Key::COUPON_TITLE),
                                                             .rewardEnabled = false}));
             auto& screen = current(shell);
             screen.emplaceChild<DialogRating>(screen.services(), Loc(Key::RATING_MESSAGE), Loc(Key::RATING_YES),
                                               Loc(Key::RATING_NO), Loc(Key::RATING_LATER));
             shell.harness().advance(0.5);
         }},
        {"tip",
         {},
         [](NavigatorShell& shell) {
             childsMeter(shell);
             // The meter screen's first-run tips, at their design points.
             auto& screen = current(shell);
             // The three tips are added first and shown together by the one showTips() call after
             // them.
             screen.addTip(Loc(Key::TIP_METER_1), {110, 2});
             screen.addTip(Loc(Key::TIP_METER_2), {2, 180});
             screen.addTip(Loc(Key::TIP_METER_3), {154, 250});
             screen.showTips();
             shell.harness().advance(1.0);
         }},
        {"add-child",
         {},
         [](NavigatorShell& shell) {
             // Starts from the meter like the other scenes, then turns off the side-menu, reward
             // and tips buttons for the placeholder screen.
             childsMeter(shell);
             show(shell, std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_ADD_CHILD,
                                                             .data = Loc(Key::MY_CHILDREN),
                                                             .sideMenuEnabled = false,
                                                             .rewardEnabled = false,
                                                             .tipsEnabled = false}));
         }},
        {"my-subscriptions",
         {},
         [](NavigatorShell& shell) {
             childsMeter(shell);
             show(shell, std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_MY_SUBSCRIPTIONS,
                                                             .data = Loc(Key::MY_SUBSCRIPTIONS),
                                                             .sideMenuEnabled = false,
                                                             .rewardEnabled = false,
                                                             .tipsEnabled = false}));
         }},
    };
}

using Size = ScreenGallery::Size;

// Returns 0 when every picture was saved and 1 at the first failure. Pictures written before a
// failure stay in the folder.
int run(const std::filesystem::path& out)
{
    std::filesystem::create_directories(out);
    const auto& sizes = ScreenGallery::phoneSizes();
    int written = 0;
    for (const std::string market : {"pl", "us"}) {
        for (const Scene& scene : scenes()) {
            // An empty list lets the scene through in both markets. A bar scene lists just "pl",
            // so it is drawn in the first round and skipped in the "us" round.
            if (!scene.markets.empty() &&
                std::find(scene.markets.begin(), scene.markets.end(), market) == scene.markets.end()) {
                continue;
            }
            for (const Size& size : sizes) {
                // The shell is made before loadLocale, which fills the newest lookup table alive;
                // here that is the one this shell brings. In the other order the texts would not
                // reach this shell's table. A new shell per picture also keeps dialogs and tips
                // from carrying over.
                NavigatorShell shell(size.width, size.height, market);
                if (!ScreenGallery::loadLocale("overlay gallery", market)) {
                    return 1;
                }
                scene.build(shell);
                // For example, the scene "bar-back" in "pl" at the first size becomes
                // overlay-bar-back-pl-320x480.png.
                const auto file =
                    ScreenGallery::fileFor(out, "overlay-" + scene.name + "-" + market, {size.width, size.height});
                // This can fail after the PNG has been written, when a text does not fit its box,
                // so the file of the failing scene may be there to look at.
                if (!ScreenGallery::save("overlay gallery", shell.harness(), file)) {
                    return 1;
                }
                ++written;
            }
        }
    }
    std::printf("overlay gallery: %d screenshots in %s\n", written, out.c_str());
    return 0;
}

} // namespace
} // namespace kwibo

int main(int argc, char** argv)
{
    return kwibo::screens::galleryMain(argc, argv, "overlay gallery", kwibo::run);
}
