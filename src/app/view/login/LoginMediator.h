#pragma once

#include "app/model/account/AccountVO.h"
#include "app/view/login/LoginView.h"
#include "platform/framework/MediatorFor.h"

#include <memory>
#include <string>

namespace kwibo::platform {
class AnalyticsTracker;
class EncryptedStore;
class FrameClock;
class SystemBrowser;
} // namespace kwibo::platform

namespace kwibo {

class AccountModel;
class VanillaEvent;
class VersionCheckModel;

// Loads the market's locale file before its view builds, logs in with the
// typed or the remembered credentials, checks the version after a
// successful login and sends the parent on: to the meter screen, the
// forced-update dialog, the lost-password or explanation screen, or a new
// login screen after a market change.
class LoginMediator : public platform::MediatorFor<LoginView> {
public:
    std::shared_ptr<AccountModel> accountModel;
    std::shared_ptr<VersionCheckModel> versionCheckModel;
    std::shared_ptr<platform::FrameClock> frameClock;
    std::shared_ptr<platform::AnalyticsTracker> analytics;
    std::shared_ptr<platform::EncryptedStore> store;
    std::shared_ptr<platform::SystemBrowser> browser;

    // "locales/" + market + ".csv" in the application directory; a value
    // other than the three markets reads the us file, so the stored text
    // never builds a path of its own.
    static std::string localeFileFor(const std::string& market);

protected:
    void injectDependencies(platform::Injector& injector) override;
    void onRegister() override;
    void onRemove() override;

private:
    void handleLocaleLoaded();
    void handleInitComplete();
    void handleLogin(std::shared_ptr<AccountVO> account);
    void handleLoginSuccess(VanillaEvent& event);
    void handleLoginFailed(VanillaEvent& event);
    void handleVersionCheckSuccess(VanillaEvent& event);
    void handleVersionCheckFailed(VanillaEvent& event);
    void handleShowComplete();
    void handleHide();
    void requestMeter();
    void handleForgotPassword();
    void handleExplanation();
    void handleCountryChanged();
    void handleDownload(const std::string& url);
    void showFailure(VanillaEvent& event);

    std::string _market;
    // A login or version check of this screen waits for its reply: replies
    // to another login screen's requests are not this one's business.
    bool _awaitingLogin = false;
    bool _awaitingVersionCheck = false;
    // The screen's show has ended (and no hide has begun since).
    bool _shown = false;
    // The version check passed before that.
    bool _meterAfterShow = false;
};

} // namespace kwibo
