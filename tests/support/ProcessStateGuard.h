#pragma once

#include "platform/analytics/AnalyticsTracker.h"
#include "platform/controls/TextRenderer.h"
#include "platform/debug/DebugConsole.h"
#include "platform/device/DeviceInfo.h"
#include "platform/files/Directories.h"

#include <filesystem>
#include <optional>
#include <utility>

namespace kwibo::testing {

// Keeps the platform's process-wide settings that tests change and puts
// them back when it goes: DeviceInfo's values, the directories' overrides,
// whether analytics counts as supported, whether the debug console is quiet,
// and the text controls' default renderer factory (a theme sets one). A
// fixture sets what it needs; holding one of these (declared before any
// runtime it makes, so the runtime is gone first) is all the undoing it does. Guards nest: each puts back what it
// found.
//
// Header only, like the other fixtures the screenshot tools share: suites
// link kwibo_test_state for the modules it reads.
class ProcessStateGuard {
public:
    ProcessStateGuard()
        : device_(platform::DeviceInfo::state()),
          applicationDirectory_(platform::Directories::applicationDirectoryOverride()),
          storageDirectory_(platform::Directories::storageDirectoryOverride()),
          analyticsSupported_(platform::AnalyticsTracker::supportedOverride()),
          debugQuiet_(platform::DebugConsole::isQuiet()), textRendererFactory_(platform::TextRenderer::defaultFactory())
    {}
    ProcessStateGuard(const ProcessStateGuard&) = delete;
    ProcessStateGuard& operator=(const ProcessStateGuard&) = delete;
    ~ProcessStateGuard()
    {
        platform::DeviceInfo::restore(std::move(device_));
        platform::Directories::setApplicationDirectory(std::move(applicationDirectory_));
        platform::Directories::setStorageDirectory(std::move(storageDirectory_));
        platform::AnalyticsTracker::setSupportedOverride(analyticsSupported_);
        platform::DebugConsole::setQuiet(debugQuiet_);
        platform::TextRenderer::setDefaultFactory(std::move(textRendererFactory_));
    }

private:
    platform::DeviceInfo::State device_;
    std::filesystem::path applicationDirectory_;
    std::filesystem::path storageDirectory_;
    std::optional<bool> analyticsSupported_;
    bool debugQuiet_ = false;
    platform::TextRendererFactory textRendererFactory_;
};

} // namespace kwibo::testing
