#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kwibo::platform {

// What the app knows about the device it runs on.
//
// On the desktop the manufacturer is "Linux Desktop" and the operating system
// "Linux <kernel release>": neither names "iOS" nor "Android", so the
// native-extension wrappers treat the desktop as unsupported.
//
// The screen is the window standing in for a phone's full screen: the
// Runtime reports the window's pixel size and density (setScreenSize,
// setScreenDpi) for its life. Before that, a 640 x 1136 pixel screen at 326
// dpi is assumed: a 4-inch phone whose layout is the 320 x 568 point stage.
//
// Every value can be replaced by tests; reset() restores what the device
// itself reports, restore() a state kept from earlier. One thread only.
class DeviceInfo {
public:
    static constexpr int kDefaultScreenWidth = 640;
    static constexpr int kDefaultScreenHeight = 1136;
    static constexpr double kDefaultScreenDpi = 326.0;
    // Diagonals from 7 inches up count as tablets.
    static constexpr double kTabletMinimumInches = 7.0;

    // Everything the setters below hold; an empty value is the device's own.
    struct State {
        std::optional<std::string> manufacturer;
        std::optional<std::string> os;
        std::optional<bool> tablet;
        std::optional<std::string> locale;
        std::optional<std::string> appVersion;
        int screenWidth = kDefaultScreenWidth;
        int screenHeight = kDefaultScreenHeight;
        double screenDpi = kDefaultScreenDpi;
    };

    static std::string manufacturer();
    static std::string os();
    static int screenWidth();
    static int screenHeight();
    static double screenDpi();
    static bool isTablet();
    // "language-region" ("nl-NL"), or the language alone ("en").
    static std::string defaultLocale();
    static std::string appVersion();

    // Called by the Runtime. Sizes must be positive and the density
    // positive and finite; anything else is refused with a debug line.
    [[nodiscard]] static bool setScreenSize(int width, int height);
    [[nodiscard]] static bool setScreenDpi(double dpi);

    // Test overrides.
    static void setManufacturer(std::string manufacturer);
    static void setOs(std::string os);
    static void setTablet(std::optional<bool> tablet);
    static void setDefaultLocale(std::string locale);
    static void setAppVersion(std::string version);
    static void reset();
    static State state();
    static void restore(State state);

    // A POSIX locale value ("nl_NL.UTF-8", "de_DE@euro", "C") as
    // "language-region"; "C", "POSIX", empty and malformed values give "en".
    static std::string parseLocale(std::string_view posixLocale);
    // The locale from LC_ALL, LC_MESSAGES and LANG, the first one set and
    // not empty.
    static std::string localeFromEnvironment();
};

} // namespace kwibo::platform
