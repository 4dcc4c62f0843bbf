// The start-up splash at the five screen sizes, as it first shows and 0.25 s into
// its hide: the real entry class on a headless runtime.
#include "GalleryMain.h"
#include "ScreenGallery.h"
#include "app/KwiboOrdavel.h"
#include "harness/HarnessOptions.h"
#include "harness/HeadlessHarness.h"

#include <cstdio>
#include <string>
#include <utility>

namespace {

int run(const std::filesystem::path& out)
{
    std::filesystem::create_directories(out);
    for (const auto& [w, h] : kwibo::ScreenGallery::phoneSizes()) {
        kwibo::platform::HeadlessHarness harness(kwibo::HarnessOptions::appScreen(w, h).unstarted());
        kwibo::KwiboOrdavel app(harness.runtime());
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        harness.step(0.0);
        if (!kwibo::ScreenGallery::save("splash gallery", harness, out / ("splash-start-" + size + ".png"))) {
            return 1;
        }
        harness.advance(0.25);
        if (!kwibo::ScreenGallery::save("splash gallery", harness, out / ("splash-hiding-" + size + ".png"))) {
            return 1;
        }
    }
    std::printf("splash gallery: 8 screenshots in %s\n", out.string().c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return kwibo::screens::galleryMain(argc, argv, "splash gallery", run);
}
