/*
 * Collects debug lines by swapping in a sink that copies each one, and puts the replaced sink back
 * on destruction, so nested captures must end innermost first.
 */
#include "platform/debug/DebugCapture.h"

#include <utility>

namespace kwibo::platform {

DebugCapture::DebugCapture()
    : previous_(DebugConsole::setSink([this](std::string_view text) { lines_.emplace_back(text); }))
{}

DebugCapture::~DebugCapture()
{
    DebugConsole::setSink(std::move(previous_));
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
