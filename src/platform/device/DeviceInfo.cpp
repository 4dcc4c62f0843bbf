/*
 * Holds one shared State of overrides and screen values, and answers each question from it, else
 * from the system, the build or the environment. The setters for the screen check their input,
 * which is what lets isTablet() divide by the density; the others store what they get. restore()
 * goes through the same checks, and parseLocale() turns a POSIX name into the form defaultLocale()
 * gives.
 */
#include "platform/device/DeviceInfo.h"

#include "platform/debug/DebugConsole.h"

#include <cmath>
#include <cstdlib>
#include <sys/utsname.h>
#include <utility>

namespace kwibo::platform {
namespace {

constexpr const char* kFallbackLanguage = "en";

DeviceInfo::State& current()
{
    static DeviceInfo::State s;
    return s;
}

bool isAsciiLetter(char c)
{
    // Plain ranges, so the C locale has no say and bytes above 127 never match.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

char toLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char toUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool allOf(std::string_view s, bool (*pred)(char))
{
    // True for an empty text, so parseLocale() checks the length first.
    for (char c : s) {
        if (!pred(c)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string DeviceInfo::manufacturer()
{
    return current().manufacturer.value_or("Linux Desktop");
}

std::string DeviceInfo::os()
{
    if (current().os) {
        return *current().os;
    }
    utsname info{};
    if (uname(&info) != 0 || info.release[0] == '\0') {
        return "Linux";
    }
    return std::string("Linux ") + info.release;
}

int DeviceInfo::screenWidth()
{
    return current().screenWidth;
}

int DeviceInfo::screenHeight()
{
    return current().screenHeight;
}

double DeviceInfo::screenDpi()
{
    return current().screenDpi;
}

bool DeviceInfo::isTablet()
{
    const auto& s = current();
    if (s.tablet) {
        return *s.tablet;
    }
    // The default 640 x 1136 has a diagonal of about 1304 pixels; at 326 dpi that is 4.0 inches, a
    // phone. 1536 x 2048 at 264 dpi gives 2560 / 264 = 9.7, a tablet.
    const double diagonalPixels = std::hypot(static_cast<double>(s.screenWidth), static_cast<double>(s.screenHeight));
    return diagonalPixels / s.screenDpi >= kTabletMinimumInches;
}

std::string DeviceInfo::defaultLocale()
{
    // A set locale is returned as it stands, not put through parseLocale(); even an empty one
    // counts as set.
    return current().locale ? *current().locale : localeFromEnvironment();
}

std::string DeviceInfo::appVersion()
{
    return current().appVersion.value_or(KWIBO_APP_VERSION);
}

bool DeviceInfo::setScreenSize(int width, int height)
{
    if (width <= 0 || height <= 0) {
        DebugConsole::line("DeviceInfo: screen size " + std::to_string(width) + " x " + std::to_string(height) +
                           " refused; sizes must be positive");
        return false;
    }
    current().screenWidth = width;
    current().screenHeight = height;
    return true;
}

bool DeviceInfo::setScreenDpi(double dpi)
{
    // NaN needs the isfinite test: it compares false with everything, so dpi <= 0.0 alone would
    // let it through.
    if (!std::isfinite(dpi) || dpi <= 0.0) {
        DebugConsole::line("DeviceInfo: screen density refused; it must be positive and finite");
        return false;
    }
    current().screenDpi = dpi;
    return true;
}

void DeviceInfo::setManufacturer(std::string manufacturer)
{
    current().manufacturer = std::move(manufacturer);
}

void DeviceInfo::setOs(std::string os)
{
    current().os = std::move(os);
}

void DeviceInfo::setTablet(std::optional<bool> tablet)
{
    current().tablet = tablet;
}

void DeviceInfo::setDefaultLocale(std::string locale)
{
    current().locale = std::move(locale);
}

void DeviceInfo::setAppVersion(std::string version)
{
    current().appVersion = std::move(version);
}

void DeviceInfo::reset()
{
    current() = State{};
}

DeviceInfo::State DeviceInfo::state()
{
    return current();
}

void DeviceInfo::restore(State state)
{
    auto& s = current();
    // The screen through its checks: a refused value keeps the one held now.
    if (!setScreenSize(state.screenWidth, state.screenHeight)) {
        // The whole state is moved over s at the end, so a refused pair must first be replaced in
        // it. Width and height go together, even if only one was bad.
        state.screenWidth = s.screenWidth;
        state.screenHeight = s.screenHeight;
    }
    if (!setScreenDpi(state.screenDpi)) {
        state.screenDpi = s.screenDpi;
    }
    s = std::move(state);
}

std::string DeviceInfo::parseLocale(std::string_view posixLocale)
{
    // language[_territory][.codeset][@modifier]; only the first two count.
    const auto end = posixLocale.find_first_of(".@");
    const std::string_view name = posixLocale.substr(0, end);
    if (name.empty() || name == "C" || name == "POSIX") {
        return kFallbackLanguage;
    }

    const auto separator = name.find_first_of("_-");
    const std::string_view language = name.substr(0, separator);
    if (language.size() < 2 || language.size() > 3 || !allOf(language, isAsciiLetter)) {
        return kFallbackLanguage;
    }
    std::string result;
    for (char c : language) {
        result += toLower(c);
    }
    if (separator == std::string_view::npos) {
        return result;
    }

    // Anything but one plain region (two letters or three digits) is left out.
    const std::string_view region = name.substr(separator + 1);
    // "NL_nl.UTF-8" gives "nl-NL" and "es_419" gives "es-419"; "zh_Hant_TW" has the region
    // "Hant_TW", which is neither form, and gives "zh".
    const bool letters = region.size() == 2 && allOf(region, isAsciiLetter);
    const bool digits = region.size() == 3 && allOf(region, isAsciiDigit);
    if (!letters && !digits) {
        return result;
    }
    result += '-';
    for (char c : region) {
        result += toUpper(c);
    }
    return result;
}

std::string DeviceInfo::localeFromEnvironment()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable with a value decides, even if it can't be parsed: LC_ALL=C gives "en"
        // though LANG says nl_NL.
        if (value != nullptr && value[0] != '\0') {
            return parseLocale(value);
        }
    }
    return kFallbackLanguage;
}

} // namespace kwibo::platform
