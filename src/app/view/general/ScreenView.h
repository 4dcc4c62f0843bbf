#pragma once

#include "app/view/general/ViewServices.h"
#include "platform/controls/Screen.h"
#include "platform/display/Point.h"
#include "platform/signals/Signal.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kwibo::platform {
class AssetManager;
} // namespace kwibo::platform

namespace kwibo {

class Alert;
class Loader;
class ScreenPresenter;
class Tip;

// The base of every screen: it loads the screen's own asset folders, builds
// the screen once they are in, runs its show and hide transitions, sends the
// page view when a show has ended, and gives it a busy indicator, an alert
// and first-run tips.
//
// Order on one screen: made; presenter set; added (its mediator calls init);
// show(false); then any number of hide(false) and show(true); at the end
// hide(true), or hide(false) under a first-in-stack screen, or nothing; then
// dispose when it leaves the stack.
class ScreenView : public platform::Screen {
public:
    // What a transition hook gives back: a signal that fires once when its
    // transition has ended, or true when it ended at once. Anything else
    // (false, a null signal) is a programming error.
    using HookResult = std::variant<std::shared_ptr<platform::Signal<>>, bool>;

    static constexpr double kBuildDelay = 0.15;
    static constexpr double kSlideSeconds = 0.5;

    // The services are the ones the presenter was given; the screen hands
    // them on to its busy indicator, alert, tips and whatever else it makes.
    explicit ScreenView(const ViewServices& services);
    ~ScreenView() override;

    // Called once by the mediator. With folders (paths as AssetManager takes
    // them), the build runs 0.15 s after they have loaded, also when some of
    // them could not be read: the screen builds with what arrived. Without
    // folders it runs at once, inside this call.
    void init(std::vector<std::string> assets = {});
    void dispose() override;
    // Whether a file of the screen's asset folders loads: every one, unless
    // the screen shows only some of them.
    virtual bool loadsAssetFile(const std::string& fileName) const;

    // At most one busy indicator; one hideLoader ends any number of showLoader.
    void showLoader();
    void hideLoader();
    bool isLoaderShowing() const { return _loader != nullptr; }

    // At most one alert: a text that comes while one is up is dropped.
    void showAlert(const std::string& text);
    // signalAlertHideComplete, then the alert goes.
    void hideAlert();
    bool isAlertShowing() const { return _alert != nullptr; }

    // A first-run tip at a point of the 320 x 480 design layout.
    void addTip(std::string text, platform::Point position);
    // A new tip for every entry (tips of an earlier call stay up, untracked).
    void showTips();
    // Fades out the tips of the last showTips.
    void removeTips();
    // While a tip of the last showTips is still inside the screen.
    bool tipsShowing() const;

    // Called by the presenter only; reversed is true for a back navigation.
    void show(bool reversed);
    void hide(bool reversed);

    ScreenPresenter* presenter() const { return _presenter; }
    void setPresenter(ScreenPresenter* presenter) { _presenter = presenter; }

    const ViewServices& services() const { return _services; }

    bool isBuilt() const { return _initCompleted; }
    bool assetsLoaded() const { return _assetsLoaded; }

    platform::Signal<> signalInitComplete;
    platform::Signal<> signalShow;
    platform::Signal<> signalShowComplete;
    platform::Signal<> signalHide;
    platform::Signal<> signalHideComplete;
    platform::Signal<> signalAlertHideComplete;

protected:
    // The build. An override builds from _assetManager and calls this base
    // exactly once (first or last, as the screen needs); until it does, the
    // screen is not shown and its mediator does not start.
    virtual void onInitCompleteHook();
    virtual HookResult onShowHook(bool reversed);
    virtual HookResult onHideHook(bool reversed);

    // The slides every screen's hooks use: in from the right (from the left
    // when reversed) to x 0, and out to the left (to the right when
    // reversed), over 0.5 s.
    HookResult slideIn(bool reversed);
    HookResult slideOut(bool reversed);
    // The same slides, the alpha tweened to 1 on the way in and to 0 on the
    // way out: a screen that comes back after being hidden fades in.
    HookResult slideAndFadeIn(bool reversed);
    HookResult slideAndFadeOut(bool reversed);

    // Gives the tip added `index`-th (from 0) a new text for the tips made
    // from now on; tips already up keep theirs. False when there is none.
    bool setTipText(std::size_t index, std::string text);

    // Made by init; null before.
    std::unique_ptr<platform::AssetManager> _assetManager;

private:
    struct TipEntry {
        std::string text;
        platform::Point position;
        Tip* view = nullptr;
        std::weak_ptr<void> viewToken;
    };

    void runBuild();
    void startShow(bool reversed);
    void endShow();
    void endHide();
    void trackPage();
    // The hook's outcome: the end runs when its signal fires, or at once.
    void awaitHook(const HookResult& result, const char* hook, void (ScreenView::*end)());
    // Without an alpha, the alpha is left alone.
    HookResult slide(float from, float to, std::optional<float> alpha = std::nullopt);
    bool tipIsInside(const TipEntry& entry) const;

    ViewServices _services;
    bool _initStarted = false;
    bool _initCompleted = false;
    bool _assetsLoaded = false;
    bool _shoudBeShown = false;
    Loader* _loader = nullptr;
    Alert* _alert = nullptr;
    ScreenPresenter* _presenter = nullptr;
    std::vector<TipEntry> _tips;
};

} // namespace kwibo
