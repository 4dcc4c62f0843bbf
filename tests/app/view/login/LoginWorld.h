#pragma once

// The app's shell (theme, context, navigation view with every screen) with
// a scripted web service in place of the real one, analytics recorded,
// the system browser replaced by a list of the links it was given, and the
// bus traffic around the login screen written down.

#include "app/events/VanillaEvent.h"
#include "app/model/account/AccountModel.h"
#include "app/model/constants/EventConstants.h"
#include "app/model/constants/GAConstants.h"
#include "app/model/constants/ScreenConstants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/model/service/IWebService.h"
#include "app/model/versioncheck/VersionCheckModel.h"
#include "app/view/locale/Globals.h"
#include "app/view/login/LoginView.h"
#include "app/view/login/ScriptedWebService.h"
#include "app/view/navigator/NavigatorShell.h"
#include "app/view/utils/Utils.h"
#include "platform/analytics/AnalyticsTracker.h"
#include "platform/analytics/RecordingAnalyticsSink.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/SystemBrowser.h"
#include "platform/display/DisplayObject.h"
#include "platform/runtime/Runtime.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kwibo::testing {

// One bus event as the world saw it.
struct BusEntry {
    std::string type;
    // "CHANGE_SCREEN": the screen, its title text and its flags in
    // constructor order (back, nav, first, side menu, reward, tips).
    std::string screen;
    std::string title;
    std::vector<bool> flags;
    // How many screens the presenter held when the event came.
    std::size_t stacked = 0;
};

class LoginWorld {
public:
    static constexpr const char* VERSION = "2.3.4";
    static constexpr const char* OS = "TestOS 9";

    // scripted false keeps the app's own web service (for a test server).
    explicit LoginWorld(std::string market = "us", int width = 320, int height = 480, bool scripted = true,
                        platform::RuntimeOptions runtime = {})
        : _shell(width, height, std::move(market), std::move(runtime)),
          _sink(std::make_shared<platform::RecordingAnalyticsSink>())
    {
        platform::DeviceInfo::setAppVersion(VERSION);
        platform::DeviceInfo::setOs(OS);
        platform::DeviceInfo::setManufacturer("iOS Apple");

        auto& injector = _shell.context().injector();
        _accounts = injector.getInstance<AccountModel>();
        _versions = injector.getInstance<VersionCheckModel>();
        _web = std::make_shared<ScriptedWebService>(_shell.context().eventDispatcher(), _accounts, _versions);
        if (scripted) {
            injector.unmap<IWebService>();
            injector.mapValue<IWebService>(_web);
        }

        platform::AnalyticsTracker::setSupportedOverride(true);
        auto& tracker = platform::Runtime::current().analytics();
        tracker.setSink(_sink);
        // The session the entry class starts for the stored market.
        tracker.startNewSession(GAConstants::SESSION_KEY_PRODUCTION_US);
        _sink->clear();

        // The runtime's browser, gone with it before `opened`.
        _shell.harness().runtime().browser().setLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });

        for (const char* type : {EventConstants::CHANGE_SCREEN, EventConstants::LOGIN, EventConstants::VERSION_CHECK,
                                 EventConstants::LANGUAGE_RELOADED}) {
            _shell.context().addEventListener(type, [this](platform::Event& event) { record(event); });
        }
    }

    ~LoginWorld()
    {
        auto& tracker = platform::Runtime::current().analytics();
        tracker.stopSession();
        tracker.setSink(nullptr);
        Globals::InitLocalizationData("");
    }

    LoginWorld(const LoginWorld&) = delete;
    LoginWorld& operator=(const LoginWorld&) = delete;

    NavigatorShell& shell() { return _shell; }
    NavigatorView& navigator() { return _shell.navigator(); }
    platform::HeadlessHarness& harness() { return _shell.harness(); }
    ScriptedWebService& web() { return *_web; }
    AccountModel& accounts() { return *_accounts; }
    platform::RecordingAnalyticsSink& analytics() { return *_sink; }

    // The login screen as the root view shows it at start.
    void showLogin(std::string data = "")
    {
        _shell.changeScreen(std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_LOGIN,
                                                                .data = std::move(data),
                                                                .navEnabled = false,
                                                                .backEnabled = false,
                                                                .firstInStack = true,
                                                                .sideMenuEnabled = false,
                                                                .rewardEnabled = false,
                                                                .tipsEnabled = false}));
        settle();
    }
    void settle(double seconds = 1.1) { _shell.settle(seconds); }

    // The screen on top, or null when it is not a login screen.
    LoginView* login() { return dynamic_cast<LoginView*>(navigator().currentScreen()); }
    std::string currentID()
    {
        const auto& vo = navigator().currentScreenVO();
        return vo ? vo->id : "";
    }

    void tapCentre(platform::DisplayObject& object)
    {
        const auto bounds = object.getBounds(&_shell.harness().stage());
        _shell.harness().tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }

    void store(const char* key, std::optional<std::string> text)
    {
        if (text) {
            Utils::saveEncryptedString(key, *text);
        }
    }

    std::vector<std::string> types(const std::string& type) const
    {
        std::vector<std::string> out;
        for (const auto& entry : bus) {
            if (entry.type == type) {
                out.push_back(entry.type);
            }
        }
        return out;
    }
    std::size_t count(const std::string& type) const { return types(type).size(); }
    const BusEntry* last(const std::string& type) const
    {
        for (auto it = bus.rbegin(); it != bus.rend(); ++it) {
            if (it->type == type) {
                return &*it;
            }
        }
        return nullptr;
    }

    std::vector<platform::AnalyticsHit> events() const
    {
        std::vector<platform::AnalyticsHit> out;
        for (const auto& hit : _sink->hits()) {
            if (hit.kind == platform::AnalyticsHit::Kind::Event) {
                out.push_back(hit);
            }
        }
        return out;
    }

    std::vector<BusEntry> bus;
    std::vector<std::string> opened;

private:
    void record(platform::Event& event)
    {
        auto& vanilla = static_cast<VanillaEvent&>(event);
        BusEntry entry{vanilla.type(), "", "", {}, navigator().stackSize()};
        if (auto vo = vanilla.screenVO()) {
            entry.screen = vo->id;
            if (const auto* text = std::get_if<std::string>(&vo->data)) {
                entry.title = *text;
            }
            entry.flags = {vo->backEnabled,     vo->navEnabled,    vo->firstInStack,
                           vo->sideMenuEnabled, vo->rewardEnabled, vo->tipsEnabled};
        }
        bus.push_back(entry);
    }

    NavigatorShell _shell;
    std::shared_ptr<platform::RecordingAnalyticsSink> _sink;
    std::shared_ptr<AccountModel> _accounts;
    std::shared_ptr<VersionCheckModel> _versions;
    std::shared_ptr<ScriptedWebService> _web;
};

} // namespace kwibo::testing
