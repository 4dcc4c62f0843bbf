// A launch link as the system hands it to the app: percent escapes decoded,
// the "kwibo://" piece read as JSON for a child id.
#include "FuzzCheck.h"

#include "app/view/main/MainView.h"
#include "platform/debug/DebugConsole.h"
#include "platform/text/PercentUnescape.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace kwibo;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::DebugConsole::setQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string link(reinterpret_cast<const char*>(data), size);
    const auto childID = MainView::readLaunchLink(link);
    if (platform::PercentUnescape::unescape(link).find("kwibo://") == std::string::npos) {
        fuzz::require(!childID.has_value(), "a child id from a link without kwibo://");
    }
    return 0;
}
