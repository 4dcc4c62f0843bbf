/*
 * Checks that a guard records the process-wide settings when constructed and puts them back when
 * destroyed, also when guards are nested. The test changes the settings under an outer guard,
 * changes them again under an inner one, and compares after each scope closes. The default
 * renderer factory cannot be compared directly, so labelled renderers show which factory is in
 * place.
 */
#include "support/ProcessStateGuard.h"

#include "platform/analytics/AnalyticsTracker.h"
#include "platform/controls/TextRenderer.h"
#include "platform/debug/DebugConsole.h"
#include "platform/device/DeviceInfo.h"
#include "platform/files/Directories.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

using namespace kwibo::platform;
using kwibo::testing::ProcessStateGuard;

namespace {

// A renderer factory that says which label it was made under.
class LabelledRenderer : public TextRenderer {
public:
    explicit LabelledRenderer(std::string name) : label(std::move(name)) {}
    std::string label;
};

// The label is captured by value, since the factory runs long after the caller's string may be
// gone.
TextRendererFactory labelledFactory(const std::string& label)
{
    return [label] { return std::make_unique<LabelledRenderer>(label); };
}

// Which label the default factory's renderers carry ("" for a plain one).
std::string defaultRendererLabel()
{
    const auto renderer = TextRenderer::createDefault();
    // The cast gives null for a plain renderer, which is how a missing labelled factory shows.
    const auto* labelled = dynamic_cast<const LabelledRenderer*>(renderer.get());
    return labelled != nullptr ? labelled->label : "";
}

// Every setting the guard covers, changed from `label`.
void changeEverything(const std::string& label)
{
    DeviceInfo::setManufacturer("Android " + label);
    DeviceInfo::setTablet(true);
    // A failed ASSERT leaves this helper only; the calling test carries on.
    ASSERT_TRUE(DeviceInfo::setScreenSize(100, 200));
    Directories::setApplicationDirectory("/nowhere/app-" + label);
    Directories::setStorageDirectory("/nowhere/storage-" + label);
    AnalyticsTracker::setSupportedOverride(false);
    DebugConsole::setQuiet(true);
    TextRenderer::setDefaultFactory(labelledFactory(label));
}

} // namespace

// Each guard puts back what it found, so guards nest (a fixture's inside a
// world's) and a set made under one is gone after it.
TEST(ProcessStateGuardTest, PutsBackEverySettingAsItFoundItAndNests)
{
    const ProcessStateGuard outermost;
    // Read before anything is changed, as the value the directory must have again at the end.
    const auto defaultApplication = Directories::applicationDirectory();
    {
        const ProcessStateGuard outer;
        changeEverything("outer");
        {
            const ProcessStateGuard inner;
            changeEverything("inner");
            DeviceInfo::setManufacturer("iOS Apple");
            // changeEverything gives this override and the quiet flag the same values for either
            // label. They are flipped here, since a guard that left them out would otherwise go
            // unnoticed.
            AnalyticsTracker::setSupportedOverride(true);
            DebugConsole::setQuiet(false);
            // An empty factory means no default, so the outer label below can come back only
            // through the inner guard.
            TextRenderer::setDefaultFactory({});
        }
        EXPECT_EQ(DeviceInfo::manufacturer(), "Android outer");
        EXPECT_EQ(Directories::applicationDirectory(), "/nowhere/app-outer");
        EXPECT_EQ(Directories::storageDirectoryOverride(), "/nowhere/storage-outer");
        // Holds only if the optional contains false; an empty one would not compare equal.
        EXPECT_EQ(AnalyticsTracker::supportedOverride(), false);
        EXPECT_TRUE(DebugConsole::isQuiet());
        EXPECT_EQ(defaultRendererLabel(), "outer");
    }
    EXPECT_EQ(DeviceInfo::manufacturer(), "Linux Desktop");
    EXPECT_FALSE(DeviceInfo::isTablet());
    EXPECT_EQ(DeviceInfo::screenWidth(), DeviceInfo::kDefaultScreenWidth);
    EXPECT_EQ(DeviceInfo::screenHeight(), DeviceInfo::kDefaultScreenHeight);
    // An empty path stands for "no override", so the directory itself is compared separately.
    EXPECT_EQ(Directories::applicationDirectoryOverride(), std::filesystem::path());
    EXPECT_EQ(Directories::applicationDirectory(), defaultApplication);
    EXPECT_EQ(Directories::storageDirectoryOverride(), std::filesystem::path());
    EXPECT_EQ(AnalyticsTracker::supportedOverride(), std::nullopt);
    EXPECT_TRUE(AnalyticsTracker::isSupported());
    EXPECT_FALSE(DebugConsole::isQuiet());
    EXPECT_FALSE(TextRenderer::defaultFactory());
}
