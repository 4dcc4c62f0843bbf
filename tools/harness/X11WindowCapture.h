#pragma once

#include "platform/display/Bitmap.h"

#include <string>

struct SDL_Window;

namespace kwibo::platform {

// An SDL window as the X server shows it, child windows included (a page
// of the embedded web view lies in one): the SDL renderer's own read-back
// holds only what SDL drew. On a server without a compositor, such as
// Xvfb, what the server holds is what is on the screen.
class X11WindowCapture {
public:
    struct Result {
        // Opaque, the window's size; empty when `error` says why.
        Bitmap bitmap;
        std::string error;
    };

    // Needs SDL on its x11 driver and the window mapped and on the screen.
    static Result capture(SDL_Window* window);
};

} // namespace kwibo::platform
