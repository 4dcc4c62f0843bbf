#pragma once

#include "app/view/sidemenu/SideMenuView.h"
#include "platform/framework/MediatorFor.h"

#include <memory>

namespace kwibo::platform {
class EncryptedStore;
} // namespace kwibo::platform

namespace kwibo {

class ChildrenModel;
class VanillaEvent;
struct ScreenVO;
struct WebServiceResultVO;

// Lives as long as the app, like its view: turns the menu's rows into
// navigation, runs the logout, and shows every children list that arrives.
class SideMenuMediator : public platform::MediatorFor<SideMenuView> {
public:
    std::shared_ptr<ChildrenModel> childrenModel;
    std::shared_ptr<platform::EncryptedStore> store;

protected:
    void injectDependencies(platform::Injector& injector) override;
    void onRegister() override;

private:
    void handleReturnOverlayHit();
    void handleChildSelected(int childID);
    void handleAddChild();
    void handleMySubscriptions();
    void handleSettings();
    void handleAboutKwibo();
    void handleLogout();
    void handleLogoutSuccess(VanillaEvent& event);
    void handleLogoutFailed(VanillaEvent& event);
    void handleLanguageReloaded(VanillaEvent& event);
    void handleChildrenSuccess(VanillaEvent& event);
    void handleChildrenFailed(VanillaEvent& event);
    void handleAlertHideComplete();

    void stopListeningForLogout();
    // The session is over: the next login starts with this parent's
    // children gone and without signing in by itself.
    void endSession();
    // Shows the failure's text; status 2 goes to the login screen once the
    // alert that is up has closed.
    void showFailure(const std::shared_ptr<WebServiceResultVO>& result);
    void closeAndShow(std::shared_ptr<ScreenVO> screenVO);
    void showLoginScreen();

    bool _loginAfterAlert = false;
};

} // namespace kwibo
