// Linked into every test executable: headless SDL drivers unless the caller
// chose others, so tests run the same under ctest, by hand and in CI.
#include <cstdlib>

namespace {

const bool kHeadless = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    return true;
}();

} // namespace
