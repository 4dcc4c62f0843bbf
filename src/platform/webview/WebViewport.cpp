#include "platform/webview/WebViewport.h"

#include <algorithm>
#include <cmath>

namespace kwibo::platform {

namespace {

// X11 positions are 16-bit signed and sizes 16-bit unsigned; clamped edges
// keep every rectangle inside both.
constexpr double kEdgeLimit = 16000.0;

int edge(double value)
{
    return static_cast<int>(std::floor(std::clamp(value, -kEdgeLimit, kEdgeLimit) + 0.5));
}

} // namespace

WebViewport::Pixels WebViewport::pixels() const
{
    if (!valid()) {
        return {};
    }
    const int left = edge(x);
    const int top = edge(y);
    return Pixels{left, top, edge(x + width) - left, edge(y + height) - top};
}

bool WebViewport::valid() const
{
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height) && width >= 0.0 &&
           height >= 0.0 && std::isfinite(x + width) && std::isfinite(y + height);
}

} // namespace kwibo::platform
