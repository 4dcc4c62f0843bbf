/*
 * Carries a screen through loading, building, showing and hiding, and manages its loader, alert
 * and tips. init() leads to runBuild() and the build hook; show() starts the transition at once if
 * the assets are in, otherwise it leaves a flag that the end of the build picks up. Both
 * transitions pass through awaitHook(), which fires the completion signals the presenter waits
 * for. Listeners of these signals may destroy the screen, so a weak lifetime token is taken before
 * a dispatch and tested before members are used again.
 */
#include "app/view/general/ScreenView.h"

#include "app/model/constants/Constants.h"
#include "app/view/components/Alert.h"
#include "app/view/components/Loader.h"
#include "app/view/components/Tip.h"
#include "app/view/general/ScreenPresenter.h"
#include "app/view/utils/Utils.h"
#include "platform/analytics/AnalyticsTracker.h"
#include "platform/assets/AssetManager.h"
#include "platform/debug/DebugConsole.h"
#include "platform/framework/TypeName.h"
#include "platform/time/FrameClock.h"
#include "platform/tween/TweenEngine.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace kwibo {

ScreenView::ScreenView(const ViewServices& services) : _services(services) {}

ScreenView::~ScreenView() = default;

void ScreenView::init(std::vector<std::string> assets)
{
    if (_initStarted) {
        platform::DebugConsole::line(platform::typeName(typeid(*this)) + ": init called again; ignored");
        return;
    }
    _initStarted = true;
    // Made even without folders, so a build hook run from here finds _assetManager set.
    _assetManager = std::make_unique<platform::AssetManager>(static_cast<float>(Constants::contentScaleFactor()),
                                                             _services.frameClock, &_services.sounds);
    if (assets.empty()) {
        runBuild();
        return;
    }
    _assetManager->setFileFilter([this](const std::string& fileName) { return loadsAssetFile(fileName); });
    for (const auto& folder : assets) {
        _assetManager->enqueueFolder(folder);
    }
    // A folder that cannot be read still ends the load at 1, so a broken
    // folder never keeps the screen (and with it the presenter) waiting.
    _assetManager->loadQueue([this](double ratio) {
        if (ratio < 1.0) {
            return;
        }
        _services.frameClock.delayCall(*this, kBuildDelay, [this] { runBuild(); });
    });
}

bool ScreenView::loadsAssetFile(const std::string&) const
{
    return true;
}

void ScreenView::runBuild()
{
    // Disposed during the delay: what was loaded is released and no build runs.
    if (isDisposed()) {
        if (_assetManager) {
            _assetManager->purge();
        }
        _assetsLoaded = true;
        return;
    }
    // The build fires signals and may end the screen's life, so the token must be checked before
    // members are touched.
    auto alive = lifetimeToken();
    try {
        onInitCompleteHook();
    } catch (const std::exception& error) {
        // A build that breaks half-way leaves a screen with what it made; it
        // still counts as built, so its show runs and navigation goes on.
        platform::DebugConsole::line(platform::typeName(typeid(*this)) + ": build failed: " + error.what());
        // For an override that threw before reaching the base. The qualified call skips virtual
        // dispatch, so the failing override does not run a second time.
        if (!alive.expired() && !isDisposed() && !_initCompleted) {
            ScreenView::onInitCompleteHook();
        }
    }
    if (!alive.expired()) {
        _assetsLoaded = true;
    }
}

void ScreenView::onInitCompleteHook()
{
    // Makes a repeated call harmless: signalInitComplete fires once per screen.
    if (_initCompleted) {
        return;
    }
    _initCompleted = true;
    _assetsLoaded = true;
    auto alive = lifetimeToken();
    signalInitComplete.dispatch();
    if (alive.expired() || isDisposed()) {
        return;
    }
    // True when show() came while the folders were loading. A screen without folders builds while
    // it is being added, before show(), so the flag is still false and show() itself starts the
    // transition.
    if (_shoudBeShown) {
        // Only a new screen waits for its build, so this show is forward.
        startShow(false);
    }
}

void ScreenView::dispose()
{
    if (isDisposed()) {
        return;
    }
    if (_assetManager) {
        _assetManager->dispose();
    }
    // The children go with the container: the interface, the busy
    // indicator, the alert and the tips.
    _loader = nullptr;
    // These pointers do not own their views, so they are cleared before the container disposes the
    // children and would leave them dangling.
    _alert = nullptr;
    for (auto& entry : _tips) {
        entry.view = nullptr;
        entry.viewToken.reset();
    }
    platform::Screen::dispose();
}

void ScreenView::showLoader()
{
    if (_loader != nullptr || isDisposed()) {
        return;
    }
    _loader = addChild(std::make_unique<Loader>(_services));
}

void ScreenView::hideLoader()
{
    if (_loader == nullptr) {
        return;
    }
    // Cleared before the disposal, so isLoaderShowing() is already false while the indicator goes.
    Loader* loader = std::exchange(_loader, nullptr);
    disposeChild(loader);
}

void ScreenView::showAlert(const std::string& text)
{
    if (_alert != nullptr || isDisposed()) {
        return;
    }
    auto alert = std::make_unique<Alert>(_services, text);
    // An alert that closes itself comes back through hideAlert(), so both ways of closing it fire
    // signalAlertHideComplete.
    alert->signalHide.addOnce(*this, [this] { hideAlert(); });
    _alert = addChild(std::move(alert));
}

void ScreenView::hideAlert()
{
    if (_alert == nullptr || isDisposed()) {
        return;
    }
    // The alert is still up while its listeners run, so an alert they ask
    // for is dropped.
    auto alive = lifetimeToken();
    Alert* alert = _alert;
    signalAlertHideComplete.dispatch();
    // A listener may have disposed the screen or closed the alert through a nested hideAlert().
    // The pointer kept here is then stale and must not be disposed again.
    if (alive.expired() || isDisposed() || _alert != alert) {
        return;
    }
    _alert = nullptr;
    disposeChild(alert);
}

void ScreenView::addTip(std::string text, platform::Point position)
{
    // Stores the text and place; the view stays null until showTips() makes it.
    _tips.push_back(TipEntry{std::move(text), position, nullptr, {}});
}

bool ScreenView::setTipText(std::size_t index, std::string text)
{
    if (index >= _tips.size()) {
        return false;
    }
    _tips[index].text = std::move(text);
    return true;
}

void ScreenView::showTips()
{
    if (isDisposed()) {
        return;
    }
    for (auto& entry : _tips) {
        auto tip = std::make_unique<Tip>(_services, entry.text);
        // The cast drops fractions before scaling: a design x of 12.7 is scaled as 12.
        tip->setPosition(static_cast<float>(Utils::scaleWidth(static_cast<int>(entry.position.x))),
                         static_cast<float>(Utils::scaleHeight(static_cast<int>(entry.position.y))));
        // Taken before ownership moves to the container. A tip can go away on its own, and the
        // token is how tipIsInside() finds out.
        entry.viewToken = tip->lifetimeToken();
        entry.view = addChild(std::move(tip));
    }
}

void ScreenView::removeTips()
{
    // Copied first: a tip that was never built removes itself at once.
    std::vector<Tip*> inside;
    for (const auto& entry : _tips) {
        if (tipIsInside(entry)) {
            inside.push_back(entry.view);
        }
    }
    for (Tip* tip : inside) {
        tip->hide();
    }
}

bool ScreenView::tipsShowing() const
{
    for (const auto& entry : _tips) {
        if (tipIsInside(entry)) {
            return true;
        }
    }
    return false;
}

bool ScreenView::tipIsInside(const TipEntry& entry) const
{
    // The order matters: the token must be tested before the view is dereferenced, since the
    // pointer is not reset when a tip is destroyed.
    return entry.view != nullptr && !entry.viewToken.expired() && entry.view->parent() == this &&
           !entry.view->isDisposed();
}

void ScreenView::show(bool reversed)
{
    _shoudBeShown = true;
    // If the assets are not in yet, the request lives on in the flag alone; the direction is not
    // stored.
    if (_assetsLoaded) {
        startShow(reversed);
    }
}

void ScreenView::hide(bool reversed)
{
    // Withdraws a show still waiting for the build, so a screen hidden while loading does not
    // slide in later.
    _shoudBeShown = false;
    auto alive = lifetimeToken();
    signalHide.dispatch();
    if (alive.expired()) {
        return;
    }
    awaitHook(onHideHook(reversed), "onHideHook", &ScreenView::endHide);
}

void ScreenView::startShow(bool reversed)
{
    auto alive = lifetimeToken();
    signalShow.dispatch();
    if (alive.expired()) {
        return;
    }
    awaitHook(onShowHook(reversed), "onShowHook", &ScreenView::endShow);
}

// Ties a hook's result to the step that ends the transition. A null signal or false falls through
// both tests and throws, because the end step would never run and the presenter would stay locked.
void ScreenView::awaitHook(const HookResult& result, const char* hook, void (ScreenView::*end)())
{
    if (const auto* signal = std::get_if<std::shared_ptr<platform::Signal<>>>(&result); signal && *signal) {
        (*signal)->addOnce(*this, [this, end] { (this->*end)(); });
        return;
    }
    if (const auto* done = std::get_if<bool>(&result); done && *done) {
        (this->*end)();
        return;
    }
    throw std::logic_error(std::string("Return value of ") + hook +
                           " must be either a signal or a boolean value of true");
}

void ScreenView::endShow()
{
    // A listener may destroy the screen as its show ends; the page view is then left out.
    auto alive = lifetimeToken();
    signalShowComplete.dispatch();
    if (!alive.expired()) {
        trackPage();
    }
}

void ScreenView::endHide()
{
    // Nothing may follow this dispatch: the presenter's listener can dispose this very screen
    // inside it.
    signalHideComplete.dispatch();
}

void ScreenView::trackPage()
{
    // A screen used without a presenter has no page path to report.
    if (_presenter == nullptr || !platform::AnalyticsTracker::isSupported()) {
        return;
    }
    _services.analytics.trackPageview(_presenter->stackString());
}

ScreenView::HookResult ScreenView::onShowHook(bool)
{
    // No transition by default: awaitHook() runs the end step within the same call.
    return true;
}

ScreenView::HookResult ScreenView::onHideHook(bool)
{
    return true;
}

ScreenView::HookResult ScreenView::slideIn(bool reversed)
{
    const auto w = static_cast<float>(Constants::stageWidth());
    // On a stage 320 wide, a forward show runs from 320 to 0 and a back one from -320 to 0.
    return slide(reversed ? -w : w, 0.0f);
}

ScreenView::HookResult ScreenView::slideOut(bool reversed)
{
    const auto w = static_cast<float>(Constants::stageWidth());
    // Starts from the current x, so the screen does not jump. With a width of 320 it leaves to
    // -320 going forward and to 320 going back.
    return slide(x(), reversed ? w : -w);
}

ScreenView::HookResult ScreenView::slideAndFadeIn(bool reversed)
{
    const auto w = static_cast<float>(Constants::stageWidth());
    return slide(reversed ? -w : w, 0.0f, 1.0f);
}

ScreenView::HookResult ScreenView::slideAndFadeOut(bool reversed)
{
    const auto w = static_cast<float>(Constants::stageWidth());
    return slide(x(), reversed ? w : -w, 0.0f);
}

ScreenView::HookResult ScreenView::slide(float from, float to, std::optional<float> alpha)
{
    // Applied now rather than by the tween, so the screen is not drawn at its old place before the
    // slide starts.
    setX(from);
    std::vector<platform::TweenProperty> properties{
        platform::TweenProperty::of(*this, "x", &ScreenView::x, &ScreenView::setX, to)};
    if (alpha) {
        properties.push_back(
            platform::TweenProperty::of(*this, "alpha", &ScreenView::alpha, &ScreenView::setAlpha, *alpha));
    }
    // awaitHook() subscribes after this method has returned, so the signal must not fire earlier
    // than that.
    auto done = std::make_shared<platform::Signal<>>();
    // The tween holds the signal, so it outlives a screen disposed by its
    // own completion.
    _services.tweens.to(*this, kSlideSeconds, std::move(properties), {.onComplete = [done] { done->dispatch(); }});
    return done;
}

} // namespace kwibo
