// Draws the coupon screen (each of its four themes, the reward list open,
// the counter at 150 and at 0, the send dialog, the sent alert and the
// rating dialog) and the settings screen with its switch on and off, as the
// app shows them at the five screen sizes (ScreenGallery), and writes one PNG per scene into the folder given
// (build/screens through the "screens" target). For a person to look at.
#include "GalleryMain.h"
#include "ScreenGallery.h"
#include "app/Loc.h"
#include "app/model/constants/ScreenConstants.h"
#include "app/theme/KWButtonDialog.h"
#include "app/theme/KWTextInput.h"
#include "app/view/components/Dialog.h"
#include "app/view/coupon/CouponCreateView.h"
#include "app/view/coupon/CouponWorld.h"
#include "app/view/locale/LocaleKeyConstants.h"
#include "app/view/navigator/NavigatorShell.h"
#include "app/view/settings/SettingsView.h"
#include "app/view/settings/ToggleSwitchCell.h"
#include "platform/controls/Check.h"
#include "platform/files/Directories.h"
#include "platform/files/FileSystem.h"
#include "platform/input/PickerList.h"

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

// Renders pictures of the coupon screen, then of the settings screen, one PNG per combination of
// scene, market and size. run() builds a new world for each picture, loads the market's texts into
// it, opens the screen, lets the scene's function drive it through taps and setters, and saves
// what is then on show. The scene functions only bring the screen into a state; opening, saving
// and counting stay in run(). The first failure ends the run with 1, and pictures already written
// stay in the folder.
constexpr const char* kTool = "coupon gallery";

using testing::CouponWorld;
using testing::NavigatorShell;

// A message longer than the input takes: it keeps the first 150 units.
std::string longMessage(const std::string& market)
{
    // Markets other than "pl" and "nl" get the English sentence.
    const std::string piece = market == "pl"   ? "Jesteś super, tak trzymaj! "
                              : market == "nl" ? "Wat ben jij goed bezig! "
                                               : "You are doing great, keep it up! ";
    std::string text;
    // size() counts bytes, and only whole sentences are added, so no multi-byte letter is ever
    // cut. The English one has 33 bytes: 12 of them make 396, so a 13th is added and the text ends
    // at 429.
    while (text.size() < 400) {
        text += piece;
    }
    return text;
}

// Fills in both inputs, taps send and gives the screen half a second to react. The "sent" and
// "rating" scenes use view.dialog() straight afterwards, so the dialog has to exist by the time
// this returns.
void tapSend(CouponWorld& world, CouponCreateView& view, int reward)
{
    view.list()->setSelectedIndex(reward);
    view.messageTextInput()->setText("Super!");
    world.tapCentre(*view.sendButton());
    world.settle(0.5);
}

// The name becomes part of the file name, so it must be unique in the list or one picture
// overwrites another. The function runs once the screen is open.
struct CouponScene {
    std::string name;
    std::function<void(CouponWorld&, CouponCreateView&, const std::string& market)> build;
};

std::vector<CouponScene> couponScenes()
{
    std::vector<CouponScene> scenes;
    const char* letters[] = {"a", "b", "c", "d"};
    for (std::size_t i = 0; i < 4; ++i) {
        // The lambda runs after this loop has ended, so it captures i by value; a reference would
        // dangle.
        scenes.push_back(
            {std::string("theme-") + letters[i], [i](CouponWorld& world, CouponCreateView& view, const std::string&) {
                 world.tapCentre(*view.themeButton(i));
                 // A different reward for each theme: "theme-a" selects index 2, "theme-d" index
                 // 5.
                 view.list()->setSelectedIndex(static_cast<int>(i) + 2);
                 view.messageTextInput()->setText("Super!");
             }});
    }
    // The selection is made before the tap, so the list opens with a reward already chosen.
    scenes.push_back({"picker", [](CouponWorld& world, CouponCreateView& view, const std::string&) {
                          view.list()->setSelectedIndex(4);
                          world.tapCentre(view.list()->button());
                          world.settle(0.2);
                      }});
    // Nothing is typed, so the screen just as it opens is the picture, with all 150 units left.
    scenes.push_back({"counter-150", [](CouponWorld&, CouponCreateView&, const std::string&) {}});
    scenes.push_back({"counter-0", [](CouponWorld&, CouponCreateView& view, const std::string& market) {
                          view.list()->setSelectedIndex(1);
                          // The text has to exceed the input's limit for the counter to end at 0;
                          // in "us" it is 429 long and 150 are kept.
                          view.messageTextInput()->setText(longMessage(market));
                      }});
    scenes.push_back({"dialog", [](CouponWorld& world, CouponCreateView& view, const std::string&) {
                          world.tapCentre(*view.themeButton(2));
                          tapSend(world, view, 5);
                      }});
    scenes.push_back({"sent", [](CouponWorld& world, CouponCreateView& view, const std::string&) {
                          tapSend(world, view, 5);
                          world.tapCentre(*view.dialog()->okButton());
                          // The reply is given by hand, after the OK tap whose request it answers.
                          world.web().replySuccess();
                          world.settle(0.5);
                      }});
    scenes.push_back({"rating", [](CouponWorld& world, CouponCreateView& view, const std::string&) {
                          tapSend(world, view, 5);
                          world.tapCentre(*view.dialog()->okButton());
                          world.web().replySuccess();
                          // The steps match the "sent" scene except for the time after the reply,
                          // 2.7 s in all instead of 0.5 s. That wait alone leads from the alert to
                          // the rating dialog.
                          world.settle(2.2);
                          world.settle(0.5);
                      }});
    return scenes;
}

using Size = ScreenGallery::Size;

// The result becomes the exit code. An exception, such as one from a folder that cannot be
// created, is caught in galleryMain(), which returns 1.
int run(const std::filesystem::path& out)
{
    std::filesystem::create_directories(out);
    const auto& sizes = ScreenGallery::phoneSizes();
    int written = 0;
    // The coupon in English and in Polish (the longest texts); the
    // settings in every market (each has its own switch).
    for (const std::string market : {"us", "pl"}) {
        for (const CouponScene& scene : couponScenes()) {
            for (const Size& size : sizes) {
                // The order matters: the world must exist before its texts can be loaded, and the
                // texts must be loaded before open() builds the screen that shows them.
                CouponWorld world(size.width, size.height, market);
                // Into the new app's own table.
                if (!ScreenGallery::loadLocale(kTool, market)) {
                    return 1;
                }
                CouponCreateView* view = world.open();
                if (view == nullptr) {
                    std::fprintf(stderr, "coupon gallery: the coupon screen did not open\n");
                    return 1;
                }
                scene.build(world, *view, market);
                if (!ScreenGallery::save(kTool, world.harness(),
                                         ScreenGallery::fileFor(out, "coupon-" + scene.name + "-" + market, size))) {
                    return 1;
                }
                ++written;
            }
        }
    }
    for (const std::string market : {"nl", "us", "pl"}) {
        for (bool on : {true, false}) {
            for (const Size& size : sizes) {
                NavigatorShell shell(size.width, size.height, market);
                if (!ScreenGallery::loadLocale(kTool, market)) {
                    return 1;
                }
                // Over a screen that asks the network for nothing.
                shell.changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_ADD_CHILD,
                                                                       .data = std::string(),
                                                                       .backEnabled = false,
                                                                       .firstInStack = true,
                                                                       .rewardEnabled = false,
                                                                       .tipsEnabled = false}));
                // Lets the first screen change finish before the settings screen is asked for.
                shell.settle();
                shell.changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_SETTINGS,
                                                                       .data = Loc(LocaleKeyConstants::SETTINGS),
                                                                       .sideMenuEnabled = false,
                                                                       .rewardEnabled = false,
                                                                       .tipsEnabled = false}));
                shell.settle();
                // The cast gives null both when there is no current screen and when it is a
                // different one, so one check covers both.
                auto* view = dynamic_cast<SettingsView*>(shell.navigator().currentScreen());
                if (view == nullptr) {
                    std::fprintf(stderr, "coupon gallery: the settings screen did not open\n");
                    return 1;
                }
                // Set directly rather than tapped: a tap would flip whatever state the cell starts
                // in, while this gives the wanted one.
                view->pushMessagesCell()->setChecked(on);
                if (!ScreenGallery::save(kTool, shell.harness(),
                                         ScreenGallery::fileFor(
                                             out, std::string(on ? "settings-on-" : "settings-off-") + market, size))) {
                    return 1;
                }
                ++written;
            }
        }
    }
    // With five sizes the count is 130: 10 coupon scenes in 2 markets make 100, and the settings
    // in 3 markets with 2 switch states make 30.
    std::printf("coupon gallery: %d screenshots in %s\n", written, out.c_str());
    return 0;
}

} // namespace
} // namespace kwibo

int main(int argc, char** argv)
{
    return kwibo::screens::galleryMain(argc, argv, kwibo::kTool, kwibo::run);
}
