#pragma once

#include "platform/device/SystemBrowser.h"

#include <string>
#include <vector>

namespace kwibo::testing {

// Stands in for the desktop's browser while it lives: links handed to
// `browser` are kept instead of opened, and the launch succeeds unless told
// otherwise. The real launcher is back when this goes, so it must go before
// the browser (a runtime's: before the runtime). Only suites that link the
// device module include it.
class FakeBrowser {
public:
    explicit FakeBrowser(platform::SystemBrowser& browser) : browser_(browser)
    {
        browser_.setLauncher([this](const std::string& url) {
            opened.push_back(url);
            return succeeds;
        });
    }
    FakeBrowser(const FakeBrowser&) = delete;
    FakeBrowser& operator=(const FakeBrowser&) = delete;
    ~FakeBrowser() { browser_.setLauncher({}); }

    std::vector<std::string> opened;
    bool succeeds = true;

private:
    platform::SystemBrowser& browser_;
};

} // namespace kwibo::testing
