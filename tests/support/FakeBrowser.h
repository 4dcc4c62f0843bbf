#pragma once

#include "platform/device/SystemBrowser.h"

#include <string>
#include <vector>

namespace kwibo::testing {

// Stands in for the desktop's browser while it lives: links handed to
// SystemBrowser are kept instead of opened, and the launch succeeds unless
// told otherwise. The real launcher is back when this goes. Only suites
// that link the device module include it.
class FakeBrowser {
public:
    FakeBrowser()
    {
        platform::SystemBrowser::setLauncher([this](const std::string& url) {
            opened.push_back(url);
            return succeeds;
        });
    }
    FakeBrowser(const FakeBrowser&) = delete;
    FakeBrowser& operator=(const FakeBrowser&) = delete;
    ~FakeBrowser() { platform::SystemBrowser::setLauncher({}); }

    std::vector<std::string> opened;
    bool succeeds = true;
};

} // namespace kwibo::testing
