// The harness's windowed runtime read back from a virtual X server (see
// scripts/run-under-xvfb.sh), with a child window standing for a web page.
#include "harness/X11WindowCapture.h"
#include "harness/HeadlessHarness.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>
#include <string>

using kwibo::platform::HeadlessHarness;
using kwibo::platform::X11WindowCapture;

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 150;
// Three different channels: a swapped pair shows.
constexpr std::uint32_t kStage = 0x123456;
constexpr std::uint32_t kChild = 0xABCDEF;

// Initialised before main() and therefore before any test or SDL call. The constant exists only to
// run the lambda, and the final 1 overwrites a value that is already set.
const bool kOnX11 = [] {
    // This executable needs SDL on X11, whatever the shared test setup says.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    return true;
}();

class X11WindowCaptureTest : public ::testing::Test {
protected:
    // SDL's video starts once in this process and stays up: started again
    // after a quit it fails now and then ("x11 not available") on a busy
    // machine.
    static void SetUpTestSuite()
    {
        if (std::getenv("KWIBO_NO_XVFB") == nullptr) {
            // The function-local static makes the start happen once even if the suite is set up
            // again, as with repeated runs; the first result is then reused.
            static const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
            videoStarted = started;
        }
    }

    void SetUp() override
    {
        if (std::getenv("KWIBO_NO_XVFB") != nullptr) {
            GTEST_SKIP() << "xvfb-run is not installed: reading a window back needs a virtual X server";
        }
        ASSERT_TRUE(videoStarted) << SDL_GetError();
        HeadlessHarness::Options o;
        o.window = true;
        o.pixelWidth = kWidth;
        o.pixelHeight = kHeight;
        // At scale 1 one unit is one pixel, so the coordinates in the tests can be used directly
        // on the captured image.
        o.contentScale = 1.0f;
        o.stageColor = kStage;
        harness = std::make_unique<HeadlessHarness>(o);
        window = harness->framework().window();
        ASSERT_NE(window, nullptr);
        SDL_SysWMinfo info;
        // SDL wants the caller's version in the struct before the query and fails without it.
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
        display = info.info.x11.display;
        xwindow = info.info.x11.window;
        // Draws a first frame, so the window has content before a test captures it.
        harness->renderNow();
    }

    static bool videoStarted;
    std::unique_ptr<HeadlessHarness> harness;
    // Borrowed from the harness: the tests must not destroy the window or close its display
    // connection.
    SDL_Window* window = nullptr;
    Display* display = nullptr;
    Window xwindow = 0;
};

bool X11WindowCaptureTest::videoStarted = false;

} // namespace

TEST_F(X11WindowCaptureTest, HoldsWhatSdlDrewWithTheChildWindowsOverIt)
{
    // Placed at (10, 20), 30 wide and 40 high, without a border, so it covers x 10 to 39 and y 20
    // to 59.
    const Window child = XCreateSimpleWindow(display, xwindow, 10, 20, 30, 40, 0, 0, kChild);
    XMapWindow(display, child);
    // Xlib queues requests. This waits until the server has handled them, so the child is there
    // when the next frame and the capture follow.
    XSync(display, False);
    // SDL draws around the child, never over it.
    harness->renderNow();

    const auto shot = X11WindowCapture::capture(window);
    ASSERT_EQ(shot.error, "");
    ASSERT_EQ(shot.bitmap.width(), kWidth);
    ASSERT_EQ(shot.bitmap.height(), kHeight);
    EXPECT_FALSE(shot.bitmap.transparent());
    struct Probe {
        int x;
        int y;
        std::uint32_t rgb;
    };
    // The far corners of the stage, then pairs across the child's edges: (9, 20) is just left of
    // it, (10, 19) just above, (39, 59) its last pixel, (40, 59) just right and (39, 60) just
    // below. An offset of one pixel in any direction would show.
    const Probe probes[] = {
        {0, 0, kStage},   {kWidth - 1, kHeight - 1, kStage},
        {9, 20, kStage},  {10, 19, kStage},
        {10, 20, kChild}, {39, 59, kChild},
        {40, 59, kStage}, {39, 60, kStage},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(shot.bitmap.getPixel32(p.x, p.y), 0xFF000000u | p.rgb) << "at " << p.x << ", " << p.y;
    }
    XDestroyWindow(display, child);
}

TEST_F(X11WindowCaptureTest, AWindowNotWhollyOnTheScreenGivesAReasonAndNoImage)
{
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    struct Case {
        const char* what;
        int x;
        int y;
        bool hidden;
        const char* reason;
    };
    // The first row pushes 20 columns off the screen, the second leaves 75 of 150 rows on it, the
    // third a single column. The hidden window sits at (0, 0), so its position cannot be the
    // cause.
    const Case cases[] = {
        {"past the left edge", -20, 0, false, "does not lie wholly on the X screen"},
        {"past the bottom edge", 0, screenHeight - kHeight / 2, false, "does not lie wholly on the X screen"},
        {"past the right edge", screenWidth - 1, 0, false, "does not lie wholly on the X screen"},
        {"hidden", 0, 0, true, "not shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_SetWindowPosition(window, c.x, c.y);
        if (c.hidden) {
            SDL_HideWindow(window);
        }
        XSync(display, False);
        const auto shot = X11WindowCapture::capture(window);
        EXPECT_NE(shot.error.find(c.reason), std::string::npos) << shot.error;
        EXPECT_TRUE(shot.bitmap.isEmpty());
        // Undoes the hiding before the next position is tried and before the final capture; for a
        // window already shown it changes nothing.
        SDL_ShowWindow(window);
    }
    // Back on the screen, it reads again.
    SDL_SetWindowPosition(window, 0, 0);
    XSync(display, False);
    // X need not keep the content of a window while it is hidden or off the screen, so a new frame
    // is drawn before reading it.
    harness->renderNow();
    const auto shot = X11WindowCapture::capture(window);
    EXPECT_EQ(shot.error, "");
    EXPECT_EQ(shot.bitmap.getPixel32(kWidth / 2, kHeight / 2), 0xFF000000u | kStage);
}

TEST_F(X11WindowCaptureTest, NoWindowIsAnError)
{
    // A null window has to come back as an error with an empty image, not as a crash.
    const auto shot = X11WindowCapture::capture(nullptr);
    EXPECT_NE(shot.error, "");
    EXPECT_TRUE(shot.bitmap.isEmpty());
}
