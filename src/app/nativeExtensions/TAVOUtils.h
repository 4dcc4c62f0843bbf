#pragma once

#include "platform/events/EventDispatcher.h"
#include "platform/extensions/ExtensionContext.h"
#include "platform/extensions/ExtensionValue.h"
#include "platform/extensions/StatusEvent.h"

#include <memory>
#include <string>

namespace kwibo {

// The app's side of the device utilities extension: the origin country of
// the device, and Android screen metrics and screen reports that nothing in
// the app uses yet. One instance, reached through getInstance; on a device
// that is neither iOS nor Android (the desktop) no native half is asked for
// and every call gives none.
class TAVOUtils : public platform::EventDispatcher {
public:
    static constexpr int NATURAL_ROTATION_0 = 0;
    static constexpr int NATURAL_ROTATION_90 = 90;
    static constexpr int NATURAL_ROTATION_180 = 180;
    static constexpr int NATURAL_ROTATION_270 = 270;
    static constexpr const char* COUNTRY_NL = "nl";
    static constexpr const char* COUNTRY_US = "us";
    static constexpr const char* COUNTRY_PL = "pl";

    static const char* const EXTENSION_ID;

    static TAVOUtils& getInstance();

    // Throws std::logic_error when an instance exists already.
    TAVOUtils();
    ~TAVOUtils() override;

    bool isTAVOUtilsSupported() const;
    bool isAndroidUtilsSupported() const;

    // The SIM country as given, else the default locale's region in lower
    // case, else defaultCountryCode.
    std::string getOriginCountryCode(const std::string& defaultCountryCode);
    platform::ExtensionValue getSIMCountryCode();
    platform::ExtensionValue getNaturalRotation();
    platform::ExtensionValue getXDPI();
    platform::ExtensionValue getYDPI();
    platform::ExtensionValue getScreenInches();
    platform::ExtensionValue registerScreenReceiver();
    platform::ExtensionValue unRegisterScreenReceiver();

    // Test seam: drops the instance made by getInstance, so the next one
    // looks at the device afresh.
    static void resetInstance();
    // Test seam: puts `next` (none: nothing) in the place of the instance
    // getInstance made and gives that one back, so a test can keep it aside
    // and later return it.
    static std::unique_ptr<TAVOUtils> exchangeInstance(std::unique_ptr<TAVOUtils> next);

private:
    platform::ExtensionValue callIf(bool supported, const std::string& name);
    void onStatus(platform::StatusEvent& event);

    std::unique_ptr<platform::ExtensionContext> _context;
};

} // namespace kwibo
