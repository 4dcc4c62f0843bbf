#pragma once

// The shared world (shell, recorded analytics, fake browser) with a
// scripted web service in place of the real one, and the bus traffic
// around the login screen written down.

#include "app/events/VanillaEvent.h"
#include "app/model/account/AccountModel.h"
#include "app/model/constants/EventConstants.h"
#include "app/model/constants/ScreenConstants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/model/versioncheck/VersionCheckModel.h"
#include "app/view/ShellWorld.h"
#include "app/view/locale/Globals.h"
#include "app/view/login/LoginView.h"
#include "app/view/login/ScriptedWebService.h"
#include "app/view/utils/Utils.h"
#include "platform/device/DeviceInfo.h"
#include "platform/runtime/RuntimeOptions.h"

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

class LoginWorld : public ShellWorld {
public:
    static constexpr const char* VERSION = "2.3.4";
    static constexpr const char* OS = "TestOS 9";

    // scripted false keeps the app's own web service (for a test server).
    explicit LoginWorld(std::string market = "us", int width = 320, int height = 480, bool scripted = true,
                        platform::RuntimeOptions runtime = {})
        : ShellWorld(width, height, std::move(market), std::move(runtime))
    {
        platform::DeviceInfo::setAppVersion(VERSION);
        platform::DeviceInfo::setOs(OS);
        platform::DeviceInfo::setManufacturer("iOS Apple");

        auto& injector = _shell.context().injector();
        _accounts = injector.getInstance<AccountModel>();
        _versions = injector.getInstance<VersionCheckModel>();
        _web = std::make_shared<ScriptedWebService>(_shell.context().eventDispatcher(), _accounts, _versions);
        if (scripted) {
            answerWith(_web);
        }
        analytics().clear();

        listen({EventConstants::CHANGE_SCREEN, EventConstants::LOGIN, EventConstants::VERSION_CHECK,
                EventConstants::LANGUAGE_RELOADED},
               [this](VanillaEvent& event) { record(event); });
    }

    LoginWorld(const LoginWorld&) = delete;
    LoginWorld& operator=(const LoginWorld&) = delete;

    ScriptedWebService& web() { return *_web; }
    AccountModel& accounts() { return *_accounts; }

    // The login screen as the root view shows it at start.
    void showLogin(std::string data = "")
    {
        _shell.changeScreen(std::make_shared<ScreenVO>(ScreenVO::loginRoot(std::move(data))));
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

    void store(const char* key, std::optional<std::string> text)
    {
        if (text) {
            Utils::saveEncryptedString(_shell.harness().runtime().store(), key, *text);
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

    std::vector<BusEntry> bus;

private:
    void record(VanillaEvent& vanilla)
    {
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

    std::shared_ptr<AccountModel> _accounts;
    std::shared_ptr<VersionCheckModel> _versions;
    std::shared_ptr<ScriptedWebService> _web;
};

} // namespace kwibo::testing
