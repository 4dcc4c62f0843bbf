/*
 * Collects debug lines by installing itself as the console's sink for as long as it lives.
 */
#include "platform/debug/DebugCapture.h"

#include "platform/debug/DebugConsole.h"

namespace kwibo::platform {

DebugCapture::DebugCapture()
{
    DebugConsole::setSink([this](std::string_view text) { lines_.emplace_back(text); });
}

DebugCapture::~DebugCapture()
{
    // The sink holds this object's address, so it must be gone before lines_ is.
    DebugConsole::setSink({});
}

bool DebugCapture::contains(std::string_view fragment) const
{
    for (const auto& l : lines_) {
        if (l.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace kwibo::platform
