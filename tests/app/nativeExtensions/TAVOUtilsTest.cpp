/*
 * Drives TAVOUtils against a fake native half to check where the country code comes from: SIM text
 * first, then the region of the locale, then the caller's default. It also checks which calls and
 * status events pass on which platform, and that one instance owns one half. The half is made
 * together with the instance, so device() has to run before getInstance(), and a test that
 * switches device calls resetInstance() first.
 */
#include "app/nativeExtensions/TAVOUtils.h"

#include "app/AppStateGuard.h"
#include "app/nativeExtensions/FakeNativeExtension.h"
#include "app/nativeExtensions/TAVOUtilsEvent.h"
#include "platform/debug/DebugCapture.h"
#include "platform/device/DeviceInfo.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace kwibo;
using kwibo::testing::FakeInstall;
using platform::DeviceInfo;
using platform::ExtensionValue;

namespace {

class TAVOUtilsTest : public ::testing::Test {
protected:
    // A device with the given manufacturer whose SIM gives `sim`.
    void device(const std::string& manufacturer, ExtensionValue sim = {})
    {
        DeviceInfo::setManufacturer(manufacturer);
        // sim is captured by value in both lambdas because they run later, when the half is made
        // and when it is called, after this method's parameter is gone.
        install_.configure = [sim](kwibo::testing::FakeNativeExtension& half) {
            half.functions["getSIMCountryCode"] = [sim](const auto&) { return sim; };
            half.functions["getXDPI"] = [](const auto&) { return ExtensionValue(326); };
        };
    }

    // First: the instance of each test (and the native halves it owns) goes last.
    kwibo::testing::AppStateGuard appState_;
    platform::DebugCapture debug_;
    FakeInstall install_{TAVOUtils::EXTENSION_ID};
};

TEST_F(TAVOUtilsTest, DesktopAsksForNoContextAndFallsBackToTheLocale)
{
    // The SIM would say "nl", so the "pl" expected below proves that the desktop takes the locale
    // without asking the SIM.
    device("Linux Desktop", "nl");
    DeviceInfo::setDefaultLocale("pl-PL");
    auto& utils = TAVOUtils::getInstance();
    EXPECT_TRUE(install_.made.empty());
    EXPECT_FALSE(utils.isTAVOUtilsSupported());
    EXPECT_TRUE(utils.getSIMCountryCode().isNone());
    EXPECT_TRUE(utils.getXDPI().isNone());
    EXPECT_EQ(utils.getOriginCountryCode("us"), "pl");
    // A locale without a region leaves the caller's default.
    DeviceInfo::setDefaultLocale("en");
    EXPECT_EQ(utils.getOriginCountryCode("us"), "us");
    EXPECT_TRUE(debug_.contains("not supported"));
}

TEST_F(TAVOUtilsTest, WithoutSimCountryTheLocaleRegionDecides)
{
    // The region is the part after the hyphen, in lower case: "en-GB" gives "gb". Locales of one
    // part or of three give the default "xx". "nl-" does have a second part, an empty one, and
    // that is returned instead of the default.
    const struct {
        const char* locale;
        const char* expected;
    } cases[] = {{"nl-NL", "nl"}, {"pl-PL", "pl"},      {"en-GB", "gb"}, {"en-US", "us"},
                 {"en", "xx"},    {"zh-Hans-CN", "xx"}, {"nl-", ""}};
    // Only text counts as a SIM country; a number or a boolean is treated like no value.
    for (const ExtensionValue& noSim : {ExtensionValue{}, ExtensionValue(31), ExtensionValue(true)}) {
        TAVOUtils::resetInstance();
        device("Android samsung", noSim);
        auto& utils = TAVOUtils::getInstance();
        for (const auto& c : cases) {
            // One instance serves the whole table, so the locale has to be read at each call and
            // not kept from construction.
            DeviceInfo::setDefaultLocale(c.locale);
            EXPECT_EQ(utils.getOriginCountryCode("xx"), c.expected) << c.locale << " sim " << noSim.describe();
        }
    }
}

TEST_F(TAVOUtilsTest, SimCountryTextIsReturnedUnchangedWithoutLookingAtTheLocale)
{
    DeviceInfo::setDefaultLocale("nl-NL");
    // Text wins even when it is empty or padded. "NL" stays in capitals, unlike a region taken
    // from the locale, which is lowered.
    for (const char* sim : {"NL", "", " pl "}) {
        TAVOUtils::resetInstance();
        device("iOS", sim);
        EXPECT_EQ(TAVOUtils::getInstance().getOriginCountryCode("us"), sim);
    }
}

TEST_F(TAVOUtilsTest, OneInstanceAndOneContext)
{
    device("Android");
    auto& first = TAVOUtils::getInstance();
    auto& second = TAVOUtils::getInstance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(install_.made.size(), 1u);
    try {
        TAVOUtils extra;
        FAIL() << "a second construction must throw";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "This is a singleton, use getInstance, do not call the constructor directly");
    }
    // The failed construction must leave the existing instance in place.
    EXPECT_EQ(&TAVOUtils::getInstance(), &first);
}

TEST_F(TAVOUtilsTest, AndroidOnlyCallsAndStatusEventsAreGatedOnAndroid)
{
    device("iOS");
    auto& ios = TAVOUtils::getInstance();
    // Unlike a desktop, iOS does get a half, so the silence checked below comes from the platform
    // gate and not from a missing half.
    ASSERT_EQ(install_.made.size(), 1u);
    std::vector<std::string> seen;
    ios.addEventListener(TAVOUtilsEvent::SCREEN_ON, [&](platform::Event& e) { seen.push_back(e.type()); });
    // The half would answer 326 if it were asked.
    EXPECT_TRUE(ios.getXDPI().isNone());
    EXPECT_TRUE(install_.made[0]->calls.empty());
    install_.made[0]->status("SCREEN_ON", "");
    EXPECT_TRUE(seen.empty());

    // The ios reference must not be used past this point, since its instance is dropped here.
    TAVOUtils::resetInstance();
    device("Android");
    auto& android = TAVOUtils::getInstance();
    auto* half = install_.made.back();
    for (const char* type : {TAVOUtilsEvent::SCREEN_OFF, TAVOUtilsEvent::SCREEN_ON, TAVOUtilsEvent::USER_PRESENT}) {
        android.addEventListener(type, [&](platform::Event& e) {
            // Listeners get the wrapper's own event class, not a plain Event.
            EXPECT_NE(dynamic_cast<TAVOUtilsEvent*>(&e), nullptr);
            seen.push_back(e.type());
        });
    }
    EXPECT_EQ(android.getXDPI(), ExtensionValue(326));
    android.registerScreenReceiver();
    android.unRegisterScreenReceiver();
    // Call 0 is getXDPI; the size is asserted first because the next lines index into the list.
    ASSERT_EQ(half->calls.size(), 3u);
    EXPECT_EQ(half->calls[1].name, "registerScreenReceiverFunction");
    EXPECT_EQ(half->calls[2].name, "unRegisterScreenReceiverFunction");
    // Codes are matched exactly and turned into lower-case event types. "BATTERY_LOW" and the
    // lower-case "screen_on" reach none of the listeners, so five codes give three events.
    for (const char* code : {"SCREEN_OFF", "SCREEN_ON", "USER_PRESENT", "BATTERY_LOW", "screen_on"}) {
        half->status(code, "any");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"screen_off", "screen_on", "user_present"}));
}

TEST_F(TAVOUtilsTest, SupportedDeviceWithoutNativeHalfBehavesAsUnsupported)
{
    DeviceInfo::setManufacturer("Android");
    // The fixture has already installed a fake under this id; taking it out leaves a supported
    // manufacturer with nothing to make a half from.
    platform::ExtensionRegistry::uninstall(TAVOUtils::EXTENSION_ID);
    DeviceInfo::setDefaultLocale("nl-NL");
    auto& utils = TAVOUtils::getInstance();
    // The getters give no value instead of throwing, which lets the country code fall back to the
    // locale.
    EXPECT_TRUE(utils.getSIMCountryCode().isNone());
    EXPECT_TRUE(utils.getScreenInches().isNone());
    EXPECT_EQ(utils.getOriginCountryCode("us"), "nl");
    EXPECT_TRUE(debug_.contains("no context"));
}

} // namespace
