/*
 * Checks the process-wide device settings: locale, manufacturer, system name, app version and
 * screen. Locale strings are parsed directly and also read through environment variables, which a
 * fixture saves and puts back. The other tests override settings, then reset or restore them and
 * compare, and a guard undoes what is left at the end of each test. Screen values are validated
 * when set, and together with the density they decide whether the device counts as a tablet.
 */
#include "platform/device/DeviceInfo.h"

#include "platform/debug/DebugCapture.h"
#include "support/ProcessStateGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace kwibo::platform;

namespace {

class DeviceInfoTest : public ::testing::Test {
protected:
    // Puts the settings back when the fixture is destroyed, which is after TearDown.
    kwibo::testing::ProcessStateGuard processState_;
};

// Sets locale variables for one test and puts the old ones back.
class LocaleEnvironment : public DeviceInfoTest {
protected:
    // Saving and restoring both go by position in this array, so its order must not change between
    // the two.
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

    void SetUp() override
    {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // An unset variable is kept apart from one set to an empty string, so that it can be
            // unset again and not left behind empty.
            saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override
    {
        // Counts over the saved values, so a variable that was not saved is not touched.
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            set(kNames[i], saved_[i]);
        }
        DeviceInfoTest::TearDown();
    }
    static void set(const char* name, const std::optional<std::string>& value)
    {
        if (value) {
            // The 1 makes setenv replace a value that is already there.
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    // One entry for each name in kNames, in the same order; nullopt means the variable was not
    // set.
    std::vector<std::optional<std::string>> saved_;
};

} // namespace

TEST(DeviceInfoLocale, PosixValuesBecomeLanguageAndRegion)
{
    // The encoding after the dot and the modifier after the at sign are dropped:
    // "en_GB.ISO-8859-1@x" becomes "en-GB". A region of two letters or three digits is kept, so
    // "es_419" gives "es-419", while "nl_NLD" falls back to "nl". A malformed language makes the
    // whole value "en", even when the region is good.
    const struct {
        const char* posix;
        const char* expected;
    } cases[] = {
        {"nl_NL.UTF-8", "nl-NL"},
        {"pl_PL", "pl-PL"},
        {"de_DE@euro", "de-DE"},
        {"en_GB.ISO-8859-1@x", "en-GB"},
        {"es_419.UTF-8", "es-419"},
        {"nl_nl.utf8", "nl-NL"}, // case normalised
        {"NL-nl", "nl-NL"},      // already a language tag
        {"nl", "nl"},
        {"fil_PH", "fil-PH"},
        {"C", "en"},
        {"POSIX", "en"},
        {"C.UTF-8", "en"},
        {"", "en"},
        {"zh_Hans_CN", "zh"}, // no single region: the language alone
        {"nl_", "nl"},
        {"nl_NLD", "nl"},
        {"n_NL", "en"}, // malformed language
        {"1x_NL", "en"},
        {"../../etc_NL", "en"},
        {"\xc3\xa9s_ES", "en"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceInfo::parseLocale(c.posix), c.expected) << "locale \"" << c.posix << "\"";
    }
}

TEST_F(LocaleEnvironment, FirstSetVariableWinsInOrderLcAllLcMessagesLang)
{
    using Value = std::optional<std::string>;
    // The first variable that is not empty decides alone. In the fifth row LC_ALL is "C", which
    // gives "en" although LANG names Dutch.
    const struct {
        Value lcAll, lcMessages, lang;
        const char* expected = nullptr;
    } cases[] = {
        {std::nullopt, std::nullopt, "nl_NL.UTF-8", "nl-NL"},
        {std::nullopt, "pl_PL.UTF-8", "nl_NL.UTF-8", "pl-PL"},
        {"en_GB", "pl_PL", "nl_NL", "en-GB"},
        {"", "", "pl_PL", "pl-PL"},         // empty counts as unset
        {"C", std::nullopt, "nl_NL", "en"}, // a set "C" still wins
        {std::nullopt, std::nullopt, std::nullopt, "en"},
    };
    for (const auto& c : cases) {
        set("LC_ALL", c.lcAll);
        set("LC_MESSAGES", c.lcMessages);
        set("LANG", c.lang);
        EXPECT_EQ(DeviceInfo::defaultLocale(), c.expected)
            << "LC_ALL=" << c.lcAll.value_or("<unset>") << " LC_MESSAGES=" << c.lcMessages.value_or("<unset>")
            << " LANG=" << c.lang.value_or("<unset>");
    }

    // A locale set by hand overrides the environment until reset(), after which the variables, all
    // unset by the last row, decide again.
    DeviceInfo::setDefaultLocale("en-US");
    EXPECT_EQ(DeviceInfo::defaultLocale(), "en-US");
    DeviceInfo::reset();
    EXPECT_EQ(DeviceInfo::defaultLocale(), DeviceInfo::localeFromEnvironment());
}

TEST_F(DeviceInfoTest, DesktopNamesNeitherMobilePlatform)
{
    // Kept to show that reset() brings back this very value after the override below.
    const auto manufacturer = DeviceInfo::manufacturer();
    EXPECT_EQ(manufacturer.find("iOS"), std::string::npos);
    EXPECT_EQ(manufacturer.find("Android"), std::string::npos);
    EXPECT_EQ(manufacturer.find("android"), std::string::npos);
    // rfind with position 0 can match at the start only, which makes this a prefix test.
    EXPECT_EQ(DeviceInfo::os().rfind("Linux", 0), 0u) << DeviceInfo::os();
    EXPECT_FALSE(DeviceInfo::appVersion().empty());

    DeviceInfo::setManufacturer("Android Linux");
    DeviceInfo::setOs("Android 4.4");
    DeviceInfo::setAppVersion("2.3.4");
    EXPECT_EQ(DeviceInfo::manufacturer(), "Android Linux");
    EXPECT_EQ(DeviceInfo::os(), "Android 4.4");
    EXPECT_EQ(DeviceInfo::appVersion(), "2.3.4");

    DeviceInfo::reset();
    EXPECT_EQ(DeviceInfo::manufacturer(), manufacturer);
    EXPECT_EQ(DeviceInfo::os().rfind("Linux", 0), 0u);
}

TEST_F(DeviceInfoTest, TabletFromPhysicalDiagonal)
{
    EXPECT_EQ(DeviceInfo::screenWidth(), DeviceInfo::kDefaultScreenWidth);
    EXPECT_EQ(DeviceInfo::screenHeight(), DeviceInfo::kDefaultScreenHeight);
    EXPECT_DOUBLE_EQ(DeviceInfo::screenDpi(), DeviceInfo::kDefaultScreenDpi);
    EXPECT_FALSE(DeviceInfo::isTablet()) << "the default screen is a phone";

    // The diagonal in pixels divided by the density gives inches, and 7 or more is a tablet. For
    // 420 by 560 the diagonal is 700: at 100 dpi that is exactly 7, at 101 about 6.93. For 1536 by
    // 2048 it is 2560, and 2560 / 264 is about 9.7.
    const struct {
        int width, height;
        double dpi;
        bool tablet;
    } cases[] = {
        {1536, 2048, 264, true},  // 9.7 inches
        {420, 560, 100, true},    // a 700-pixel diagonal: exactly 7 inches
        {420, 560, 101, false},   // just under
        {1080, 1920, 440, false}, // 5-inch phone
        {320, 480, 163, false},
    };
    for (const auto& c : cases) {
        // Stops the test if refused, since the row would otherwise be judged on the previous row's
        // screen.
        ASSERT_TRUE(DeviceInfo::setScreenSize(c.width, c.height));
        ASSERT_TRUE(DeviceInfo::setScreenDpi(c.dpi));
        EXPECT_EQ(DeviceInfo::isTablet(), c.tablet) << c.width << " x " << c.height << " at " << c.dpi << " dpi";
    }

    // The last row left a phone-sized screen, so true can come only from this override. Passing
    // nullopt removes it and lets the diagonal decide again.
    DeviceInfo::setTablet(true);
    EXPECT_TRUE(DeviceInfo::isTablet());
    DeviceInfo::setTablet(std::nullopt);
    EXPECT_FALSE(DeviceInfo::isTablet());
}

TEST_F(DeviceInfoTest, BadScreenValuesAreRefusedAndKeepThePreviousOnes)
{
    ASSERT_TRUE(DeviceInfo::setScreenSize(750, 1334));
    ASSERT_TRUE(DeviceInfo::setScreenDpi(326));

    DebugCapture capture;
    EXPECT_FALSE(DeviceInfo::setScreenSize(0, 1334));
    EXPECT_FALSE(DeviceInfo::setScreenSize(750, -1));
    for (double dpi : {0.0, -160.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(DeviceInfo::setScreenDpi(dpi)) << dpi;
    }
    // Two refused sizes and four refused densities, with one debug line each.
    EXPECT_EQ(capture.lines().size(), 6u);
    EXPECT_EQ(DeviceInfo::screenWidth(), 750);
    EXPECT_EQ(DeviceInfo::screenHeight(), 1334);
    EXPECT_DOUBLE_EQ(DeviceInfo::screenDpi(), 326);
}

TEST_F(DeviceInfoTest, AKeptStateComesBackWholeAndABadScreenInItIsRefused)
{
    DeviceInfo::setManufacturer("Android");
    DeviceInfo::setOs("Android 4.4");
    DeviceInfo::setTablet(true);
    DeviceInfo::setDefaultLocale("nl-NL");
    DeviceInfo::setAppVersion("2.3.4");
    ASSERT_TRUE(DeviceInfo::setScreenSize(1536, 2048));
    ASSERT_TRUE(DeviceInfo::setScreenDpi(264));
    // A snapshot by value: the reset() below must not change it.
    const DeviceInfo::State kept = DeviceInfo::state();

    DeviceInfo::reset();
    EXPECT_EQ(DeviceInfo::manufacturer(), "Linux Desktop");
    DeviceInfo::restore(kept);
    EXPECT_EQ(DeviceInfo::manufacturer(), "Android");
    EXPECT_EQ(DeviceInfo::os(), "Android 4.4");
    EXPECT_TRUE(DeviceInfo::isTablet());
    EXPECT_EQ(DeviceInfo::defaultLocale(), "nl-NL");
    EXPECT_EQ(DeviceInfo::appVersion(), "2.3.4");
    EXPECT_EQ(DeviceInfo::screenWidth(), 1536);
    EXPECT_EQ(DeviceInfo::screenHeight(), 2048);
    EXPECT_DOUBLE_EQ(DeviceInfo::screenDpi(), 264);

    // A screen the setters would refuse keeps the one held; the rest is taken.
    DeviceInfo::State bad;
    // Fields not set here keep the defaults of State, so restoring also clears the tablet override
    // that is still held.
    bad.manufacturer = "iOS Apple";
    bad.screenWidth = 0;
    bad.screenDpi = std::nan("");
    DebugCapture capture;
    DeviceInfo::restore(bad);
    // Size and density are refused separately, each with its own line.
    EXPECT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(DeviceInfo::manufacturer(), "iOS Apple");
    // Looks at the stored override, because isTablet() would still answer true here: the screen
    // kept is 9.7 inches.
    EXPECT_EQ(DeviceInfo::state().tablet, std::nullopt);
    EXPECT_EQ(DeviceInfo::screenWidth(), 1536);
    EXPECT_EQ(DeviceInfo::screenHeight(), 2048);
    EXPECT_DOUBLE_EQ(DeviceInfo::screenDpi(), 264);
}
