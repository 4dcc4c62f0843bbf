/*
 * Builds the login form once, when the screen's init completes, and from then on turns taps into
 * signals for whoever listens. Children are owned by the display list, and the raw pointers kept
 * here stay null until the build has run, which is why credentials can be filled in only
 * afterwards. The market is the one setting a tap changes here: it picks the marked flag during
 * the build, and a later flag tap rewrites it, restarts analytics, stores it and signals last. The
 * show and hide hooks keep the flag that decides whether such a tap counts.
 */
#include "app/view/login/LoginView.h"

#include "app/model/general/AnalyticsSession.h"

#include "app/Loc.h"
#include "app/model/constants/Constants.h"
#include "app/model/constants/GAConstants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/theme/KWButton.h"
#include "app/theme/KWLabel.h"
#include "app/theme/KWTextInput.h"
#include "app/view/components/Dialog.h"
#include "app/view/general/ScreenPresenter.h"
#include "app/view/locale/LocaleKeyConstants.h"
#include "app/view/utils/Utils.h"
#include "platform/analytics/AnalyticsTracker.h"
#include "platform/assets/AssetManager.h"
#include "platform/debug/DebugConsole.h"
#include "platform/device/DeviceInfo.h"
#include "platform/display/Button.h"
#include "platform/display/EventType.h"
#include "platform/display/Image.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/TweenEngine.h"

#include <utility>

namespace kwibo {

namespace {

using Key = LocaleKeyConstants;

// The lost-password touch area reaches this far above the text, unscaled.
constexpr float kTouchAreaRise = 4.0f;

float points(int value)
{
    return static_cast<float>(value);
}

// x of an object of `width` centred on the stage, in whole points.
float centredX(int width)
{
    return points(Utils::centeredPosition(Constants::stageWidth(), width));
}

// The flag of a market: any value other than nl and pl shows as us.
std::string flagOf(const std::string& market)
{
    if (market == "nl") {
        return LoginView::FLAG_NL;
    }
    if (market == "pl") {
        return LoginView::FLAG_PL;
    }
    return LoginView::FLAG_US;
}

} // namespace

LoginView::LoginView(const ViewServices& services) : ScreenView(services) {}

LoginView::~LoginView() = default;

// The way back from flagOf, so the two must change together. They are not exact inverses: a market
// such as "de" is shown under the US flag, and tapping that flag then stores "us".
std::string LoginView::marketOfFlag(const std::string& flagName)
{
    if (flagName == FLAG_NL) {
        return "nl";
    }
    if (flagName == FLAG_PL) {
        return "pl";
    }
    return "us";
}

void LoginView::onInitCompleteHook()
{
    const int formWidth = Utils::scaleWidth(260);

    _logo = emplaceChild<platform::Image>(_assetManager->getTexture("logo"));
    Utils::centerX(*_logo);
    // Its middle where the start-up splash logo ends its slide.
    _logo->setY(points(Utils::scaleHeight(70) - Utils::cutToInt(_logo->height() / 2.0)));

    // The y passed in is already scaled. Capturing by reference is fine here because the lambda is
    // used only inside this method, and the pointer it returns stays owned by the container.
    auto makeInput = [&](const char* promptKey, int y, bool masked) {
        auto input = std::make_unique<KWTextInput>();
        input->setPrompt(Loc(promptKey));
        input->setText("");
        input->setDisplayAsPassword(masked);
        input->setWidth(points(formWidth));
        input->setPosition(centredX(formWidth), points(y));
        return addChild(std::move(input));
    };
    _usernameField = makeInput(Key::USER_NAME, Utils::scaleHeight(130), false);
    _passwordField = makeInput(Key::PASSWORD, Utils::scaleHeight(180), true);

    auto makeButton = [&](const char* colorString, const char* labelKey, void (LoginView::*handler)()) {
        auto button = std::make_unique<KWButton>();
        button->setColorString(colorString);
        button->setLabel(Loc(labelKey));
        button->setWidth(points(formWidth));
        button->setX(centredX(formWidth));
        // The handler is copied into the listener, since makeButton's parameters are gone by the
        // time a tap arrives. The y is left to the caller because the explanation button's place
        // depends on the glasses image.
        button->addEventListener(platform::EventType::Triggered, *this,
                                 [this, handler](platform::Event&) { (this->*handler)(); });
        return addChild(std::move(button));
    };
    _loginButton = makeButton(KWButton::COLOR_DARK_BLUE, Key::LOGIN, &LoginView::handleLoginTouch);
    _loginButton->setY(points(Utils::scaleHeight(230)));

    const int stageWidth = Constants::stageWidth();
    auto forgot = std::make_unique<KWLabel>(Utils::scaleHeight(KWLabel::SMALL_FONT_SIZE), "center", 0x808080);
    forgot->setText(Loc(Key::FORGOT_PASSWORD));
    forgot->setWidth(points(stageWidth));
    forgot->setPosition(0.0f, points(Utils::scaleHeight(280)));
    // The touch area above takes the taps.
    forgot->setTouchable(false);
    _forgotPasswordLabel = addChild(std::move(forgot));

    // An invisible button across the full stage width gives the small text a larger target. It is
    // placed from the label's y, so the label has to be positioned first.
    auto area = std::make_unique<platform::Button>(
        platform::Texture::fromColor(points(stageWidth), points(Utils::scaleHeight(40)), 0x00000000, true,
                                     static_cast<float>(Constants::contentScaleFactor())));
    area->setPosition(0.0f, _forgotPasswordLabel->y() - kTouchAreaRise);
    area->addEventListener(platform::EventType::Triggered, *this, [this](platform::Event&) { handleForgotPassword(); });
    _forgotPasswordArea = addChild(std::move(area));

    _glasses = emplaceChild<platform::Image>(_assetManager->getTexture("kwibo_glasses"));
    Utils::centerX(*_glasses);
    _glasses->setY(points(Utils::scaleHeight(310)));

    _explanationButton = makeButton(KWButton::COLOR_LIGHT_BLUE, Key::WHAT_IS_KWEBO, &LoginView::handleExplanationTouch);
    // Uses the image's real height, so the button starts exactly at its lower edge: glasses at 310
    // and 60 high put it at 370.
    _explanationButton->setY(_glasses->y() + _glasses->height());

    addCountryContainerExtra();
    ScreenView::onInitCompleteHook();
}

void LoginView::addCountryContainerExtra()
{
    auto row = std::make_unique<platform::DisplayObjectContainer>();
    // Added before the flags, which makes it the row's first child, below them in child order. It
    // gets its position after the loop, once the selected flag's x is known.
    _marker = row->emplaceChild<platform::Image>(_assetManager->getTexture("selected"));

    float x = 0.0f;
    platform::Image* selected = nullptr;
    // Flags run left to right, each starting one gap after the one before: with flags 100 wide the
    // x values are 0, 120 and 240.
    for (const char* name : {FLAG_NL, FLAG_US, FLAG_PL}) {
        auto* flag = row->emplaceChild<platform::Image>(_assetManager->getTexture(std::string("Flag") + name));
        flag->setName(name);
        flag->setPosition(x, 0.0f);
        flag->addEventListener(platform::EventType::Touch, this, &LoginView::onTouchListener);
        x += flag->width() + FLAG_GAP;
        // One side is a std::string, so this compares the text and not the pointers.
        if (name == flagOf(_countryCode)) {
            selected = flag;
        }
    }
    // flagOf returns one of the three names in the loop, so a flag has been found here. A new
    // market needs its flag both in flagOf and in the loop, or this pointer would stay null.
    _marker->setPosition(selected->x(), 0.0f);

    // Centred about its own middle, then drawn at 0.6: flags, marker and
    // gaps all shrink together.
    row->setPivotX(row->width() / 2.0f);
    // With the pivot in the middle, x names the row's centre. Flags 100 wide under a marker no
    // wider make a row of 340 with its pivot at 170, drawn 204 wide, 102 to each side.
    row->setX(points(Constants::stageWidth() / 2));
    row->setY(points(Utils::scaleHeight(420)));
    row->setScale(FLAG_ROW_SCALE);
    _countryContainer = addChild(std::move(row));
}

void LoginView::setCredentials(const std::string& username, const std::string& password)
{
    if (_usernameField == nullptr || _passwordField == nullptr) {
        platform::DebugConsole::line("LoginView: credentials before the build; ignored");
        return;
    }
    _usernameField->setText(username);
    _passwordField->setText(password);
}

void LoginView::handleLoginTouch()
{
    // Each tap sends a new object, so typing more later does not alter one a listener has kept.
    // The fields need no null check because the button is built after them.
    auto account = std::make_shared<AccountVO>();
    account->username = _usernameField->text();
    account->password = _passwordField->text();
    signalLogin.dispatch(std::move(account));
}

void LoginView::handleExplanationTouch()
{
    signalExplanation.dispatch();
}

void LoginView::handleForgotPassword()
{
    signalForgotPassword.dispatch();
}

void LoginView::showVersionDialog(std::shared_ptr<VersionCheckVO> versionCheck)
{
    _versionCheckVO = std::move(versionCheck);
    if (_dialog != nullptr || isDisposed()) {
        return;
    }
    // A missing reply and a reply without a message both open the dialog with an empty text.
    const std::string message = _versionCheckVO ? _versionCheckVO->message.value_or("") : "";
    auto dialog = std::make_unique<Dialog>(services(), message, Loc(Key::DIALOG_DOWNLOAD), Loc(Key::DIALOG_CANCEL));
    dialog->signalOK.add(*this, [this] { handleDownloadOK(); });
    dialog->signalCancel.add(*this, [this] { handleCancel(); });
    _dialog = addChild(std::move(dialog));
}

void LoginView::hideVersionDialog()
{
    if (_dialog == nullptr) {
        return;
    }
    // The pointer is cleared before the disposal, so a call that comes back in here meanwhile
    // finds no dialog and returns.
    disposeChild(std::exchange(_dialog, nullptr));
}

void LoginView::handleDownloadOK()
{
    // The dialog stays: the parent comes back to it from the store.
    const auto url = _versionCheckVO ? _versionCheckVO->url : std::nullopt;
    // The link is read at the tap, so it comes from the latest reply. No reply, no link and an
    // empty link all end here, with nothing signalled and the dialog still open.
    if (!url || url->empty()) {
        platform::DebugConsole::line("LoginView: the version reply has no download link");
        return;
    }
    signalDownload.dispatch(*url);
}

void LoginView::handleCancel()
{
    hideVersionDialog();
}

void LoginView::onTouchListener(platform::Event& event)
{
    const auto* touch = dynamic_cast<platform::TouchEvent*>(&event);
    const auto* flag = dynamic_cast<platform::DisplayObject*>(event.currentTarget());
    // Only the first touch counts, and only when the finger lifts. The current target is the flag
    // the listener was added to, whose name gives the market.
    if (touch == nullptr || flag == nullptr || touch->touches().empty() ||
        touch->touches().front().phase() != platform::TouchPhase::Ended) {
        return;
    }
    if (!takesFlagTaps()) {
        platform::DebugConsole::line("LoginView: flag tapped while the screens change; ignored");
        return;
    }
    // The order matters: analytics and the store both read the new code, and listeners are told
    // only after it is saved. The marker is not moved here, and a tap on the flag already marked
    // takes the same path.
    _countryCode = marketOfFlag(flag->name());
    restartAnalytics();
    Utils::saveEncryptedString(services().store, StoreKeyConstants::COUNTRY, _countryCode);
    signalCountryChanged.dispatch();
}

void LoginView::restartAnalytics() const
{
    if (!platform::AnalyticsTracker::isSupported()) {
        return;
    }
    auto& tracker = services().analytics;
    // The running session ends before the next one starts under the new market.
    tracker.stopSession();
    AnalyticsSession::start(tracker, _countryCode);
}

bool LoginView::takesFlagTaps() const
{
    const ScreenPresenter* shownBy = presenter();
    // Without a presenter there is no transition to wait for, so only the leaving flag decides.
    return !_leaving && (shownBy == nullptr || shownBy->isIdle());
}

LoginView::HookResult LoginView::onHideHook(bool reversed)
{
    // Set before the slide begins, so flag taps are refused while the screen is still moving out.
    _leaving = true;
    return slideOut(reversed);
}

LoginView::HookResult LoginView::onShowHook(bool reversed)
{
    _leaving = false;
    if (reversed) {
        return slideIn(true);
    }
    // Starts invisible and fades to 1 over half a second. The completion callback holds its own
    // share of the signal, which keeps it alive until the fade ends, and the caller gets the same
    // signal to wait on.
    setAlpha(0.0f);
    auto done = std::make_shared<platform::Signal<>>();
    services().tweens.to(*this, kFadeSeconds,
                         {platform::TweenProperty::of(*this, "alpha", &LoginView::alpha, &LoginView::setAlpha, 1.0)},
                         {.onComplete = [done] { done->dispatch(); }});
    return done;
}

} // namespace kwibo
