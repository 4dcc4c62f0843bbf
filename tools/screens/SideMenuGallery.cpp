// Draws the side menu open over a child's meter screen, with three children
// (the middle one selected) and their avatars, as the app shows it on a
// the five screen sizes (ScreenGallery), in English and
// Polish, once as a returning parent sees it and once on the first run with
// its tip. Writes one PNG per scene into the folder given (build/screens
// through the "screens" target). For a person to look at.
#include "GalleryMain.h"
#include "ScreenGallery.h"
#include "app/model/constants/Constants.h"
#include "app/model/constants/ScreenConstants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/model/service/FileCache.h"
#include "app/view/sidemenu/AvatarLoader.h"
#include "app/view/sidemenu/SideMenuShell.h"
#include "app/view/utils/Utils.h"
#include "loopback/TempDirectory.h"
#include "platform/display/Bitmap.h"
#include "platform/files/Directories.h"
#include "platform/files/FileSystem.h"
#include "platform/media/PngEncodeJob.h"
#include "platform/runtime/Runtime.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kwibo {
namespace {

using testing::SideMenuShell;

struct Child {
    std::int32_t id;
    const char* name;
    std::uint32_t colour;
};

const std::vector<Child> kChildren = {
    {7, "Anna", 0xE8734A},
    {8, "Ben", 0x4A90E8},
    {9, "Cleo", 0x8E5BC7},
};
constexpr std::int32_t kSelected = 8;

// A round avatar of one colour with a lighter face, `pixels` square.
std::vector<std::uint8_t> avatarPng(int pixels, std::uint32_t rgb)
{
    platform::Bitmap bitmap(pixels, pixels, true, 0);
    const double r = pixels / 2.0;
    for (int y = 0; y < pixels; ++y) {
        for (int x = 0; x < pixels; ++x) {
            const double dx = x + 0.5 - r;
            const double dy = y + 0.5 - r;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > r) {
                continue;
            }
            const double fy = dy + r * 0.1;
            const bool face = std::sqrt(dx * dx + fy * fy) < r * 0.55;
            bitmap.setPixel32(x, y, 0xFF000000u | (face ? 0xFFF1E0 : rgb));
        }
    }
    platform::PngEncodeJob job(bitmap, 1);
    const auto now = [] { return 0.0; };
    while (!job.encodeSlice(now, 0.0, 1e9)) {
    }
    return job.takeBytes();
}

bool seedAvatars(FileCache& cache)
{
    const int pixels = static_cast<int>(std::lround(AvatarLoader::ROW_AVATAR_SIZE * Constants::contentScaleFactor()));
    for (const Child& child : kChildren) {
        if (!cache.writeBytesToCache(AvatarLoader::cacheKey(child.id, AvatarLoader::ROW_AVATAR_SIZE),
                                     Constants::DEFAULT_CACHE_TIME, avatarPng(pixels, child.colour),
                                     FileCache::JPEG_EXTENSION)) {
            std::fprintf(stderr, "side menu gallery: could not cache the avatar of %s\n", child.name);
            return false;
        }
    }
    return true;
}

// The side menu open over the selected child's meter, as the root view's
// slide leaves it.
bool drawScene(const std::filesystem::path& file, int width, int height, const std::string& market, bool firstRun)
{
    SideMenuShell shell(width, height, market, true);
    if (!ScreenGallery::loadLocale("side menu gallery", market)) {
        return false;
    }
    shell.dispatch(VanillaEvent(EventConstants::LANGUAGE_RELOADED));
    if (!firstRun) {
        Utils::saveEncryptedBoolean(shell.harness().runtime().store(), StoreKeyConstants::FIRST_RUN_SIDE_MENU, true);
    }
    if (!seedAvatars(shell.shell().context().fileCache())) {
        return false;
    }

    ChildList children;
    for (const Child& c : kChildren) {
        auto child = std::make_shared<ChildVO>();
        child->id = c.id;
        child->firstname = c.name;
        children.push_back(child);
    }
    shell.children().setChildren(children);
    shell.children().setActiveChildID(kSelected);
    shell.shell().changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_METER,
                                                                   .data = shell.children().getActiveChild(),
                                                                   .backEnabled = false,
                                                                   .firstInStack = true}));
    shell.settle();
    shell.dispatch(VanillaEvent(EventConstants::REQUEST_CHILDREN_SUCCESS));
    shell.placeOpen();
    shell.menu().enableReturnOverlay(true);
    // Avatars decoded, the tip faded in.
    shell.settle(1.5);

    return ScreenGallery::save("side menu gallery", shell.harness(), file);
}

using Size = ScreenGallery::Size;

int run(const std::filesystem::path& out)
{
    std::filesystem::create_directories(out);
    // The avatars' cache lives in a storage folder of this run's own.
    const loopback::TempDirectory storage;
    platform::Directories::setStorageDirectory(storage.path());

    const auto& sizes = ScreenGallery::phoneSizes();
    int written = 0;
    bool ok = true;
    for (const std::string market : {"us", "pl"}) {
        for (const bool firstRun : {false, true}) {
            for (const Size& size : sizes) {
                const auto file = out / ("sidemenu-" + std::string(firstRun ? "first-run" : "open") + "-" + market +
                                         "-" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png");
                if (!drawScene(file, size.width, size.height, market, firstRun)) {
                    ok = false;
                    break;
                }
                ++written;
            }
        }
    }
    platform::Directories::setStorageDirectory({});
    if (!ok) {
        return 1;
    }
    std::printf("side menu gallery: %d screenshots in %s\n", written, out.c_str());
    return 0;
}

} // namespace
} // namespace kwibo

int main(int argc, char** argv)
{
    return kwibo::screens::galleryMain(argc, argv, "side menu gallery", kwibo::run);
}
