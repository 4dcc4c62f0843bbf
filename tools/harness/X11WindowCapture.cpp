#include "harness/X11WindowCapture.h"

#include <cstdint>
#include <string>
#include <vector>

// Last: it brings Xlib and its macros.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace kwibo::platform {

namespace {

// The error of the request under way; Xlib's default handler would end the
// process on a window that is not viewable.
int gXError = 0;

int recordXError(Display*, XErrorEvent* event)
{
    gXError = event->error_code;
    return 0;
}

// The 8-bit value of the channel `mask` selects in `pixel`.
std::uint32_t channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (((mask >> shift) & 1UL) == 0) {
        ++shift;
    }
    const unsigned long top = mask >> shift;
    const unsigned long value = (pixel & mask) >> shift;
    return static_cast<std::uint32_t>(value * 255UL / top);
}

// Empty when the window is shown and lies wholly on its screen: parts off
// the screen have no pixels to give.
std::string whyNotOnScreen(Display* display, Window window)
{
    XWindowAttributes attributes{};
    XWindowAttributes root{};
    int left = 0;
    int top = 0;
    Window child = 0;
    if (XGetWindowAttributes(display, window, &attributes) == 0 ||
        XGetWindowAttributes(display, attributes.root, &root) == 0 ||
        XTranslateCoordinates(display, window, attributes.root, 0, 0, &left, &top, &child) == 0) {
        return "the X server does not know the window";
    }
    if (attributes.map_state != IsViewable) {
        return "the window is not shown";
    }
    if (left < 0 || top < 0 || left + attributes.width > root.width || top + attributes.height > root.height) {
        return "the window (" + std::to_string(attributes.width) + " x " + std::to_string(attributes.height) + " at " +
               std::to_string(left) + ", " + std::to_string(top) + ") does not lie wholly on the X screen (" +
               std::to_string(root.width) + " x " + std::to_string(root.height) + ")";
    }
    return {};
}

} // namespace

X11WindowCapture::Result X11WindowCapture::capture(SDL_Window* window)
{
    Result result;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        result.error = "the window is not an X11 window (SDL's video driver is not x11)";
        return result;
    }
    Display* display = info.info.x11.display;
    const Window xwindow = info.info.x11.window;

    // Everything drawn so far has reached the server.
    XSync(display, False);
    gXError = 0;
    XErrorHandler previous = XSetErrorHandler(&recordXError);
    XImage* image = nullptr;
    const std::string placement = whyNotOnScreen(display, xwindow);
    if (placement.empty()) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, xwindow, &attributes);
        // A window's image holds its inferiors of the same depth as the
        // screen shows them.
        image = XGetImage(display, xwindow, 0, 0, static_cast<unsigned>(attributes.width),
                          static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    if (!placement.empty()) {
        result.error = placement;
        return result;
    }
    if (image == nullptr) {
        result.error = "the X server refused the window's image (error " + std::to_string(gXError) + ")";
        return result;
    }

    std::vector<std::uint32_t> argb(static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height));
    std::size_t i = 0;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            argb[i++] = 0xFF000000u | (channel(pixel, image->red_mask) << 16) |
                        (channel(pixel, image->green_mask) << 8) | channel(pixel, image->blue_mask);
        }
    }
    result.bitmap = Bitmap::fromPixels(image->width, image->height, std::move(argb), false);
    XDestroyImage(image);
    if (result.bitmap.isEmpty()) {
        result.error = "the window's image is too large for a bitmap";
    }
    return result;
}

} // namespace kwibo::platform
