#include "app/view/login/LoginMediator.h"

#include "app/Loc.h"
#include "app/events/VanillaEvent.h"
#include "app/model/account/AccountModel.h"
#include "app/model/constants/EventConstants.h"
#include "app/model/constants/GAConstants.h"
#include "app/model/constants/ScreenConstants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/model/general/Market.h"
#include "app/model/versioncheck/VersionCheckModel.h"
#include "app/view/general/ScreenPresenter.h"
#include "app/view/locale/Globals.h"
#include "app/view/locale/LocaleKeyConstants.h"
#include "app/view/utils/Utils.h"
#include "platform/analytics/AnalyticsTracker.h"
#include "platform/assets/AssetManager.h"
#include "platform/debug/DebugConsole.h"
#include "platform/device/SystemBrowser.h"
#include "platform/files/Directories.h"
#include "platform/files/FileSystem.h"
#include "platform/framework/Injector.h"
#include "platform/store/EncryptedStore.h"
#include "platform/time/FrameClock.h"

#include <utility>
#include <vector>

namespace kwibo {

namespace {

using Key = LocaleKeyConstants;

} // namespace

std::string LoginMediator::localeFileFor(const std::string& market)
{
    return "locales/" + (Market::isMarket(market) ? market : std::string("us")) + ".csv";
}

void LoginMediator::injectDependencies(platform::Injector& injector)
{
    injector.inject(accountModel);
    injector.inject(versionCheckModel);
    injector.inject(frameClock);
    injector.inject(analytics);
    injector.inject(store);
    injector.inject(browser);
}

void LoginMediator::onRegister()
{
    addViewListener(view().signalLogin, this, &LoginMediator::handleLogin);
    addViewListener(view().signalForgotPassword, this, &LoginMediator::handleForgotPassword);
    addViewListener(view().signalExplanation, this, &LoginMediator::handleExplanation);
    addViewListener(view().signalCountryChanged, this, &LoginMediator::handleCountryChanged);
    addViewListener(view().signalDownload, this, &LoginMediator::handleDownload);
    // The view builds once, so this runs once.
    addViewListener(view().signalInitComplete, this, &LoginMediator::handleInitComplete);
    addViewListener(view().signalShowComplete, this, &LoginMediator::handleShowComplete);
    addViewListener(view().signalHide, this, &LoginMediator::handleHide);

    // Start-up stores one of the three markets; anything else reads as us.
    _market = Utils::loadEncryptedString(*store, StoreKeyConstants::COUNTRY).value_or("");
    if (!Market::isMarket(_market)) {
        _market = "us";
    }
    // The file arrives as an event of its own, like every load: the screen
    // this one replaces slides out meanwhile.
    frameClock->delayCall(*this, 0.0, [this] {
        if (!isRemoved()) {
            handleLocaleLoaded();
        }
    });
}

void LoginMediator::handleLocaleLoaded()
{
    const auto path = platform::Directories::applicationDirectory() / localeFileFor(_market);
    const auto text = platform::FileSystem::readText(path);
    if (text) {
        Globals::InitLocalizationData(text.value());
    } else {
        // An empty table shows every text as its bracketed key, but the
        // parent still gets a screen to log in on.
        platform::DebugConsole::line("LoginMediator: locale file unreadable, texts stay keys: " + text.error());
        Globals::InitLocalizationData("");
    }
    view().setCountryCode(_market);
    view().init({platform::AssetManager::scaledFolder(LoginView::FOLDER_LOGO),
                 platform::AssetManager::scaledFolder(LoginView::FOLDER_GLASSES),
                 platform::AssetManager::scaledFolder(LoginView::FOLDER_COUNTRY)});
    dispatch(VanillaEvent(EventConstants::LANGUAGE_RELOADED));
}

void LoginMediator::handleInitComplete()
{
    const auto username = Utils::loadEncryptedString(*store, StoreKeyConstants::USERNAME);
    const auto password = Utils::loadEncryptedString(*store, StoreKeyConstants::PASSWORD);
    if (!username || !password || username->empty() || password->empty()) {
        return;
    }
    view().setCredentials(*username, *password);
    if (Utils::loadEncryptedBoolean(*store, StoreKeyConstants::EXPLICIT_LOGOUT)) {
        return;
    }
    auto account = std::make_shared<AccountVO>();
    account->username = *username;
    account->password = *password;
    handleLogin(std::move(account));
}

void LoginMediator::handleLogin(std::shared_ptr<AccountVO> account)
{
    view().showLoader();
    accountModel->setAccount(std::move(account));
    // Before the request: a cached or immediate reply comes within it.
    addContextListener(EventConstants::LOGIN_SUCCESS, this, &LoginMediator::handleLoginSuccess);
    addContextListener(EventConstants::LOGIN_FAILED, this, &LoginMediator::handleLoginFailed);
    _awaitingLogin = true;
    dispatch(VanillaEvent(EventConstants::LOGIN));
}

void LoginMediator::handleLoginSuccess(VanillaEvent&)
{
    if (!std::exchange(_awaitingLogin, false)) {
        return;
    }
    if (const auto& account = accountModel->account()) {
        Utils::saveEncryptedString(*store, StoreKeyConstants::USERNAME, account->username.value_or(""));
        Utils::saveEncryptedString(*store, StoreKeyConstants::PASSWORD, account->password.value_or(""));
    }
    Utils::saveEncryptedBoolean(*store, StoreKeyConstants::EXPLICIT_LOGOUT, false);

    if (platform::AnalyticsTracker::isSupported()) {
        const ScreenPresenter* presenter = view().presenter();
        analytics->trackEvent(presenter ? presenter->stackString() : GAConstants::PREFIX, GAConstants::EVT_LOGIN);
    }

    addContextListener(EventConstants::VERSION_CHECK_SUCCESS, this, &LoginMediator::handleVersionCheckSuccess);
    addContextListener(EventConstants::VERSION_CHECK_FAILED, this, &LoginMediator::handleVersionCheckFailed);
    _awaitingVersionCheck = true;
    // The busy indicator stays up until the version reply.
    dispatch(VanillaEvent(EventConstants::VERSION_CHECK));
}

void LoginMediator::handleLoginFailed(VanillaEvent& event)
{
    if (!std::exchange(_awaitingLogin, false)) {
        return;
    }
    showFailure(event);
}

void LoginMediator::handleVersionCheckSuccess(VanillaEvent&)
{
    if (!std::exchange(_awaitingVersionCheck, false)) {
        return;
    }
    const auto& versionCheck = versionCheckModel->versionCheck();
    if (versionCheck && versionCheck->forceUpdate) {
        view().hideLoader();
        view().showVersionDialog(versionCheck);
        return;
    }
    if (!_shown) {
        // An automatic login can be answered while the screen still fades
        // in; the presenter would drop a request made now, leaving the
        // parent logged in on the login screen. The busy indicator stays
        // until the meter is asked for.
        _meterAfterShow = true;
        return;
    }
    requestMeter();
}

void LoginMediator::handleShowComplete()
{
    _shown = true;
    if (!std::exchange(_meterAfterShow, false)) {
        return;
    }
    // The presenter frees its lock after this listener: ask on the next frame.
    frameClock->delayCall(*this, 0.0, [this] {
        if (!isRemoved()) {
            requestMeter();
        }
    });
}

void LoginMediator::handleHide()
{
    _shown = false;
}

void LoginMediator::requestMeter()
{
    view().hideLoader();
    dispatch(VanillaEvent(EventConstants::CHANGE_SCREEN,
                          std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_METER,
                                                              .data = std::string("METER"),
                                                              .backEnabled = false,
                                                              .firstInStack = true,
                                                              .rewardEnabled = false,
                                                              .tipsEnabled = false})));
}

void LoginMediator::handleVersionCheckFailed(VanillaEvent& event)
{
    if (!std::exchange(_awaitingVersionCheck, false)) {
        return;
    }
    showFailure(event);
}

void LoginMediator::showFailure(VanillaEvent& event)
{
    view().hideLoader();
    const auto result = event.result();
    // A reply without a message still tells the parent something went wrong.
    const bool told = result && result->message && !result->message->empty();
    view().showAlert(told ? *result->message : Loc(Key::WEBSERVICE_FAILED));
}

void LoginMediator::handleForgotPassword()
{
    dispatch(VanillaEvent(EventConstants::CHANGE_SCREEN,
                          std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_FORGOT_PASSWORD,
                                                              .data = Loc(Key::FORGOT_PASSWORD_TITLE),
                                                              .sideMenuEnabled = false,
                                                              .rewardEnabled = false,
                                                              .tipsEnabled = false})));
}

void LoginMediator::handleExplanation()
{
    dispatch(VanillaEvent(EventConstants::CHANGE_SCREEN,
                          std::make_shared<ScreenVO>(ScreenVO{.id = ScreenConstants::SCREEN_EXPLANATION,
                                                              .data = Loc(Key::ABOUT_KWIBO),
                                                              .sideMenuEnabled = false,
                                                              .rewardEnabled = false,
                                                              .tipsEnabled = false})));
}

void LoginMediator::handleCountryChanged()
{
    // The title is looked up now, in the market being left: the new
    // screen's mediator loads the new market's file only later.
    dispatch(
        VanillaEvent(EventConstants::CHANGE_SCREEN, std::make_shared<ScreenVO>(ScreenVO::loginRoot(Loc(Key::LOGIN)))));
}

void LoginMediator::handleDownload(const std::string& url)
{
    if (!browser->open(url)) {
        platform::DebugConsole::line("LoginMediator: the download link could not be opened");
    }
}

void LoginMediator::onRemove()
{
    // The framework has dropped the view's signal handlers and the bus
    // listeners; nothing may wait for a reply any more.
    _awaitingLogin = false;
    _awaitingVersionCheck = false;
    _meterAfterShow = false;
}

} // namespace kwibo
