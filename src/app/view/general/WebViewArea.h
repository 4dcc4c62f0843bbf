#pragma once

#include "platform/webview/WebViewport.h"

namespace kwibo {

// Where the screens' in-app web pages lie, in screen pixels.
class WebViewArea {
public:
    // From the navigation bar's bottom edge (its height in points times the
    // stage scale factor, not rounded) to the screen's bottom edge, across
    // the full screen width.
    static platform::WebViewport underNavBar();
};

} // namespace kwibo
