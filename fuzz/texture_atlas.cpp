// An atlas descriptor read over a texture: the region list of every atlas
// the app ships.
#include "FuzzCheck.h"

#include "platform/assets/TextureAtlas.h"
#include "platform/debug/DebugConsole.h"
#include "platform/display/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace kwibo::platform;
namespace fuzz = kwibo::fuzz;

namespace {

// Big enough for the shipped regions' coordinates to land inside.
constexpr int kSheetWidth = 1024;
constexpr int kSheetHeight = 1200;

// The static is built on the first call and then shared, so each input is parsed against the same
// texture instead of paying for a new one.
TexturePtr sheet()
{
    static const TexturePtr texture = Texture::fromBitmap(Bitmap(kSheetWidth, kSheetHeight, true, 0xFF336699), 2.0f);
    return texture;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    DebugConsole::setQuiet(true);
    // Calling sheet() here builds the texture before any input runs, so a failure shows up as a
    // setup problem and is not blamed on an input.
    fuzz::require(sheet() && !sheet()->disposed(), "cannot make the atlas texture");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    (void)TextureAtlas::imageName(json);
    std::string error;
    const auto atlas = TextureAtlas::parse(sheet(), json, error);
    if (!atlas) {
        // Refusing arbitrary bytes is a normal outcome; only a refusal with an empty error text
        // counts as a failure.
        fuzz::require(!error.empty(), "an atlas refused without a reason");
        return 0;
    }
    for (const auto& name : atlas->names()) {
        const auto region = atlas->region(name);
        fuzz::require(region != nullptr, "a listed region is missing");
        const Rectangle& r = region->pixelRegion();
        // The far edges may equal the sheet size: x 1000 with width 24 ends at 1024 and passes,
        // width 25 does not.
        fuzz::require(r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0 && r.x + r.width <= kSheetWidth &&
                          r.y + r.height <= kSheetHeight,
                      "a region lies outside its texture");
    }
    return 0;
}
