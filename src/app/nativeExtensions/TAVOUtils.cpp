/*
 * Gives the app device facts from a native extension (SIM country, rotation, screen measures) and
 * passes on its screen on, off and unlock reports as TAVOUtilsEvents. The extension context is
 * made once in the constructor, on iOS and Android alike, but apart from the SIM country the
 * queries and the events are limited to Android. Queries run through callIf, which answers with an
 * empty value when the device or the context is lacking, so callers need to handle an empty reply.
 */
#include "app/nativeExtensions/TAVOUtils.h"

#include "app/model/service/ServiceSettings.h"
#include "app/nativeExtensions/TAVOUtilsEvent.h"
#include "platform/debug/DebugConsole.h"
#include "platform/device/DeviceInfo.h"
#include "platform/extensions/ExtensionRegistry.h"

#include <cctype>
#include <stdexcept>
#include <utility>
#include <vector>

namespace kwibo {

using platform::DebugConsole;
using platform::DeviceInfo;
using platform::ExtensionValue;

const char* const TAVOUtils::EXTENSION_ID = KWIBO_SETTING_TAVO_UTILS_EXTENSION_ID;

namespace {

// Points at the current instance without owning it. The constructor sets it, the destructor clears
// it, and exchangeInstance aims it at whatever it has just put in the owner's place.
TAVOUtils* g_instance = nullptr;
std::unique_ptr<TAVOUtils>& ownedInstance()
{
    static std::unique_ptr<TAVOUtils> owned;
    return owned;
}

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto at = text.find(separator, start);
        // Each separator yields one more part, empty ones included: "en-US" gives "en" and "US",
        // "en" gives just itself, and "en-" gives "en" and an empty text. Starting at the very end
        // is valid for substr, so a trailing separator does not throw.
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) {
            return parts;
        }
        start = at + 1;
    }
}

} // namespace

TAVOUtils& TAVOUtils::getInstance()
{
    if (g_instance == nullptr) {
        ownedInstance() = std::make_unique<TAVOUtils>();
    }
    return *g_instance;
}

void TAVOUtils::resetInstance()
{
    ownedInstance().reset();
}

std::unique_ptr<TAVOUtils> TAVOUtils::exchangeInstance(std::unique_ptr<TAVOUtils> next)
{
    // Ownership moves before the pointer is updated, and the former instance goes to the caller
    // alive. Discarding the result destroys it, which leaves the new pointer alone because the
    // destructor checks for itself.
    auto previous = std::exchange(ownedInstance(), std::move(next));
    g_instance = ownedInstance().get();
    return previous;
}

TAVOUtils::TAVOUtils()
{
    if (g_instance != nullptr) {
        throw std::logic_error("This is a singleton, use getInstance, do not call the constructor directly");
    }
    if (isTAVOUtilsSupported()) {
        _context = platform::ExtensionRegistry::createContext(EXTENSION_ID);
        if (_context) {
            _context->addEventListener(platform::StatusEvent::STATUS, this, &TAVOUtils::onStatus);
        } else {
            DebugConsole::line("TAVOUtils: the native extension gave no context");
        }
    }
    // Reached only when nothing above threw; a missing context is merely logged, so the object
    // becomes current even on devices without support.
    g_instance = this;
}

TAVOUtils::~TAVOUtils()
{
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

bool TAVOUtils::isTAVOUtilsSupported() const
{
    const auto manufacturer = DeviceInfo::manufacturer();
    const bool supported = contains(manufacturer, "iOS") || contains(manufacturer, "Android");
    DebugConsole::line(supported ? "TAVOUtils is supported" : "TAVOUtils is not supported");
    return supported;
}

bool TAVOUtils::isAndroidUtilsSupported() const
{
    const bool supported = contains(DeviceInfo::manufacturer(), "Android");
    DebugConsole::line(supported ? "Android utils are supported" : "Android utils are not supported");
    return supported;
}

ExtensionValue TAVOUtils::callIf(bool supported, const std::string& name)
{
    // The caller has already evaluated its support check, debug line included, before the context
    // is looked at. Both tests are needed: on iOS a context can exist while an Android-only query
    // must still be refused.
    if (!supported || !_context) {
        return {};
    }
    return _context->call(name);
}

std::string TAVOUtils::getOriginCountryCode(const std::string& defaultCountryCode)
{
    // The reply is kept in a local because text() hands out a pointer, which is read on the
    // following lines.
    const auto sim = getSIMCountryCode();
    // A SIM answer wins over the locale and is returned without changing its case, unlike the
    // region below.
    if (const auto* text = sim.text()) {
        return *text;
    }
    const auto parts = split(DeviceInfo::defaultLocale(), '-');
    // Only a locale of exactly two parts is trusted to end in a region: "nl-NL" gives "nl",
    // whereas "zh-Hans-CN" has three parts and "en" one, so both fall back to the caller's
    // default.
    if (parts.size() == 2) {
        std::string region = parts[1];
        for (auto& c : region) {
            // std::tolower is undefined for negative values other than EOF, and a plain char may
            // be negative, hence the cast to unsigned char first.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return region;
    }
    return defaultCountryCode;
}

ExtensionValue TAVOUtils::getSIMCountryCode()
{
    // The one query that uses the wider check, so it also goes out on iOS.
    return callIf(isTAVOUtilsSupported(), "getSIMCountryCode");
}
ExtensionValue TAVOUtils::getNaturalRotation()
{
    return callIf(isAndroidUtilsSupported(), "getNaturalRotation");
}
ExtensionValue TAVOUtils::getXDPI()
{
    return callIf(isAndroidUtilsSupported(), "getXDPI");
}
ExtensionValue TAVOUtils::getYDPI()
{
    return callIf(isAndroidUtilsSupported(), "getYDPI");
}
ExtensionValue TAVOUtils::getScreenInches()
{
    return callIf(isAndroidUtilsSupported(), "getScreenInches");
}

ExtensionValue TAVOUtils::registerScreenReceiver()
{
    return callIf(isAndroidUtilsSupported(), "registerScreenReceiverFunction");
}

ExtensionValue TAVOUtils::unRegisterScreenReceiver()
{
    return callIf(isAndroidUtilsSupported(), "unRegisterScreenReceiverFunction");
}

void TAVOUtils::onStatus(platform::StatusEvent& event)
{
    // The listener is attached on iOS too, so the platform is tested again here and reports from
    // there are dropped. A code that matches none of the three below is ignored.
    if (!isAndroidUtilsSupported()) {
        return;
    }
    const auto& code = event.code();
    if (code == "SCREEN_OFF") {
        dispatchEvent(TAVOUtilsEvent(TAVOUtilsEvent::SCREEN_OFF));
    } else if (code == "SCREEN_ON") {
        dispatchEvent(TAVOUtilsEvent(TAVOUtilsEvent::SCREEN_ON));
    } else if (code == "USER_PRESENT") {
        dispatchEvent(TAVOUtilsEvent(TAVOUtilsEvent::USER_PRESENT));
    }
}

} // namespace kwibo
