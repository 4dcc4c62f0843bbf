#pragma once

#include "app/model/account/AccountVO.h"
#include "app/model/versioncheck/VersionCheckVO.h"
#include "app/view/general/ScreenView.h"
#include "platform/signals/Signal.h"

#include <memory>
#include <string>
#include <vector>

namespace kwibo::platform {
class Button;
class DisplayObjectContainer;
class Event;
class Image;
} // namespace kwibo::platform

namespace kwibo {

class Dialog;
class KWButton;
class KWLabel;
class KWTextInput;

// The first screen: the user name and password form with the login button,
// the lost-password link, the explanation button and the three market
// flags. It talks to its mediator through its four signals; on a flag tap
// it stores the new market and restarts the analytics session itself.
class LoginView : public ScreenView {
public:
    static constexpr const char* FOLDER_LOGO = "general/logo";
    static constexpr const char* FOLDER_GLASSES = "general/glasses";
    static constexpr const char* FOLDER_COUNTRY = "general/country";
    // The flags' names, and the gap between flags in the row's own units.
    static constexpr const char* FLAG_NL = "NL";
    static constexpr const char* FLAG_US = "US";
    static constexpr const char* FLAG_PL = "PL";
    static constexpr float FLAG_GAP = 20.0f;
    static constexpr float FLAG_ROW_SCALE = 0.6f;
    static constexpr double kFadeSeconds = 0.5;

    explicit LoginView(const ViewServices& services);
    ~LoginView() override;

    // The market whose flag carries the marker; set before init.
    const std::string& countryCode() const { return _countryCode; }
    void setCountryCode(std::string countryCode) { _countryCode = std::move(countryCode); }

    void setCredentials(const std::string& username, const std::string& password);

    // Opens the forced-update dialog with the reply's message; with one open
    // already, only the kept reply (and so the download link) changes.
    void showVersionDialog(std::shared_ptr<VersionCheckVO> versionCheck);
    // Closes and disposes the dialog; nothing when none is open.
    void hideVersionDialog();

    // The market a flag stands for: "NL" nl, "PL" pl, any other name us.
    static std::string marketOfFlag(const std::string& flagName);

    // Null until built.
    platform::Image* logo() const { return _logo; }
    platform::Image* glasses() const { return _glasses; }
    KWTextInput* usernameField() const { return _usernameField; }
    KWTextInput* passwordField() const { return _passwordField; }
    KWButton* loginButton() const { return _loginButton; }
    KWLabel* forgotPasswordLabel() const { return _forgotPasswordLabel; }
    platform::Button* forgotPasswordArea() const { return _forgotPasswordArea; }
    KWButton* explanationButton() const { return _explanationButton; }
    platform::DisplayObjectContainer* countryContainer() const { return _countryContainer; }
    platform::Image* marker() const { return _marker; }
    // Null while no dialog is open.
    Dialog* dialog() const { return _dialog; }
    const std::shared_ptr<VersionCheckVO>& versionCheckVO() const { return _versionCheckVO; }

    // The typed texts as they are (no trimming, empty allowed); id 0.
    platform::Signal<std::shared_ptr<AccountVO>> signalLogin;
    platform::Signal<> signalForgotPassword;
    platform::Signal<> signalExplanation;
    // The new market is already stored.
    platform::Signal<> signalCountryChanged;
    // The forced-update dialog's download link, for the browser.
    platform::Signal<std::string> signalDownload;

protected:
    void onInitCompleteHook() override;
    // Forward it fades in where it stands; back it slides in from the left.
    HookResult onShowHook(bool reversed) override;
    HookResult onHideHook(bool reversed) override;

private:
    void addCountryContainerExtra();
    void handleLoginTouch();
    void handleExplanationTouch();
    void handleForgotPassword();
    void handleDownloadOK();
    void handleCancel();
    void onTouchListener(platform::Event& event);
    void restartAnalytics() const;
    // A flag tap changes the market only when a new login screen can follow
    // at once: not while this one leaves, nor while any transition runs
    // (the presenter would refuse it), so the store and the screen agree.
    bool takesFlagTaps() const;

    platform::Image* _logo = nullptr;
    platform::Image* _glasses = nullptr;
    KWTextInput* _usernameField = nullptr;
    KWTextInput* _passwordField = nullptr;
    KWButton* _loginButton = nullptr;
    KWLabel* _forgotPasswordLabel = nullptr;
    platform::Button* _forgotPasswordArea = nullptr;
    KWButton* _explanationButton = nullptr;
    platform::DisplayObjectContainer* _countryContainer = nullptr;
    platform::Image* _marker = nullptr;
    Dialog* _dialog = nullptr;
    std::shared_ptr<VersionCheckVO> _versionCheckVO;
    std::string _countryCode;
    // From the start of a hide to the next show.
    bool _leaving = false;
};

} // namespace kwibo
