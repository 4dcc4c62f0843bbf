#include "app/view/general/WebViewArea.h"

#include "app/model/constants/Constants.h"
#include "app/model/constants/LayoutConstants.h"
#include "platform/device/DeviceInfo.h"

#include <algorithm>

namespace kwibo {

platform::WebViewport WebViewArea::underNavBar()
{
    const double top = LayoutConstants::navBarSize() * Constants::stageScaleFactor();
    const double width = platform::DeviceInfo::screenWidth();
    const double height = platform::DeviceInfo::screenHeight();
    // A bar taller than the screen leaves an empty area, never a negative one.
    return {0.0, top, width, std::max(0.0, height - top)};
}

} // namespace kwibo
