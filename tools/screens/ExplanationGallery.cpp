// Draws the explanation screen on each of its three slides in each market,
// at the five screen sizes, as a parent reaches it
// from the login screen: one PNG per scene in the folder given
// (build/screens through the "screens" target).
#include "GalleryMain.h"
#include "ScreenGallery.h"
#include "app/Loc.h"
#include "app/model/constants/ScreenConstants.h"
#include "app/view/explanation/ExplanationView.h"
#include "app/view/locale/Globals.h"
#include "app/view/locale/LocaleKeyConstants.h"
#include "app/view/login/LoginMediator.h"
#include "app/view/navigator/NavigatorShell.h"
#include "platform/files/Directories.h"
#include "platform/files/FileSystem.h"
#include "platform/scrolling/PageIndicator.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kwibo {
namespace {

using testing::NavigatorShell;

// Frames of a tenth of a second: a large software-drawn screen stays quick.
constexpr double kFrame = 0.1;

// The screen on `slide` (0 to 2), paged there with the indicator.
bool showSlide(NavigatorShell& shell, int slide)
{
    shell.changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_EXPLANATION,
                                                           .data = std::string(Loc(LocaleKeyConstants::ABOUT_KWIBO)),
                                                           .sideMenuEnabled = false,
                                                           .rewardEnabled = false,
                                                           .tipsEnabled = false}));
    shell.harness().advance(1.5, kFrame);
    auto* view = dynamic_cast<ExplanationView*>(shell.navigator().currentScreen());
    if (view == nullptr || view->pageIndicator() == nullptr || view->pageIndicator()->pageCount() <= slide) {
        return false;
    }
    view->pageIndicator()->setSelectedIndex(slide);
    shell.harness().advance(1.5, kFrame);
    return true;
}

using Size = ScreenGallery::Size;

int run(const std::filesystem::path& out)
{
    std::filesystem::create_directories(out);
    const auto& sizes = ScreenGallery::phoneSizes();
    int written = 0;
    for (const std::string market : {"nl", "us", "pl"}) {
        for (int slide = 0; slide < ExplanationView::kSlideCount; ++slide) {
            for (const Size& size : sizes) {
                NavigatorShell shell(size.width, size.height, market);
                if (!ScreenGallery::loadLocale("explanation gallery", market)) {
                    return 1;
                }
                if (!showSlide(shell, slide)) {
                    std::fprintf(stderr, "explanation gallery: slide %d in %s did not show\n", slide + 1,
                                 market.c_str());
                    return 1;
                }
                const auto file = ScreenGallery::fileFor(
                    out, "explanation-" + market + "-slide" + std::to_string(slide + 1), {size.width, size.height});
                if (!ScreenGallery::save("explanation gallery", shell.harness(), file)) {
                    return 1;
                }
                ++written;
            }
        }
    }
    std::printf("explanation gallery: %d screenshots in %s\n", written, out.c_str());
    return 0;
}

} // namespace
} // namespace kwibo

int main(int argc, char** argv)
{
    return kwibo::screens::galleryMain(argc, argv, "explanation gallery", kwibo::run);
}
