#pragma once

#include "platform/debug/DebugConsole.h"

#include <string>
#include <string_view>
#include <vector>

namespace kwibo::platform {

// Keeps the lines written during its lifetime, for tests, then puts back
// the sink it found: an outer capture hears again once an inner one goes.
class DebugCapture {
public:
    DebugCapture();
    ~DebugCapture();
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;

private:
    std::vector<std::string> lines_;
    DebugConsole::Sink previous_;
};

} // namespace kwibo::platform
