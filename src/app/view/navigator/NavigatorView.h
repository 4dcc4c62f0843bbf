#pragma once

#include "app/view/general/ScreenPresenter.h"
#include "platform/signals/Connection.h"
#include "platform/signals/Signal.h"
#include "platform/tween/TweenHandle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kwibo::platform {
class AssetManager;
class Button;
class DisplayObject;
class Event;
} // namespace kwibo::platform

namespace kwibo {

class AvatarLoader;
class KWButtonNavigation;
class KWLabel;
struct ChildVO;

// The app's screen presenter with everything that stays around the screens:
// a full-stage background, the navigation bar at the top (title, back and
// side-menu buttons, the avatar of the child shown), the floating reward
// and tips buttons, and the device's back key. After every request, taken
// or refused, it applies the current screen's descriptor to all of these.
class NavigatorView : public ScreenPresenter {
public:
    static constexpr int AVATAR_SIZE = 40;
    // The floating reward view's art is this many points high.
    static constexpr int REWARD_VIEW_HEIGHT = 84;
    // How far above the stage's bottom the floating reward view's top lies:
    // content under it must end that far up to stay clear of it.
    static int rewardClearance();
    static constexpr double kBarSlideSeconds = 0.5;
    static constexpr double kPulseSeconds = 0.5;
    static constexpr float kPulseScale = 1.1f;

    // The screens get `services`; the textures come from the root view's
    // shared manager, the child's avatar through `avatars` (none: no
    // avatar); both must outlive the view.
    NavigatorView(const ViewServices& services, platform::AssetManager& assetManager, AvatarLoader* avatars = nullptr);
    ~NavigatorView() override;

    bool showScreen(std::shared_ptr<ScreenVO> screenVO) override;
    bool showPreviousScreen() override;
    void dispose() override;

    // The picture for the avatar slot, once a load for `childID` has ended.
    // It is shown only while that child is still the one in the bar;
    // otherwise it is dropped.
    void setAvatar(std::int32_t childID, std::unique_ptr<platform::DisplayObject> picture);
    platform::DisplayObject* avatar() const { return _avatar; }
    // The child whose avatar the bar is waiting for or shows; 0 for none.
    std::int32_t avatarChildID() const { return _avatarChildID; }

    platform::DisplayObjectContainer* bar() const { return _bar; }
    bool barShown() const { return _barShown; }
    KWLabel* title() const { return _title; }
    KWButtonNavigation* backButton() const { return _backButton; }
    KWButtonNavigation* sideMenuButton() const { return _sideMenuButton; }
    platform::DisplayObjectContainer* rewardView() const { return _rewardView; }
    platform::Button* rewardButton() const { return _rewardButton; }
    platform::Button* tipsButton() const { return _tipsButton; }

    platform::Signal<> signalToggleSideMenu;
    platform::Signal<> signalBack;
    platform::Signal<> signalReward;

private:
    void updateNavigator();
    void applyTitle(const ScreenVO& screenVO);
    void setTitleText(const std::string& text);
    // One line in the bar: a title too long for it shrinks, down to a floor,
    // and then ends in an ellipsis.
    void fitTitle();
    // At the title's current size, the longest start of the title that fits
    // on one line, with an ellipsis, in a few layouts of at most twice that
    // start; true when the whole title fits.
    bool ellipsizeTitle(const std::function<bool()>& oneLine);
    void removeAvatar();
    void startAvatarLoad(const ChildVO& child);
    void pulseReward();
    void slideBar(bool shown);
    void handleKeyDown(platform::Event& event);
    void handleTips();

    platform::AssetManager& _assetManager;
    AvatarLoader* _avatars = nullptr;
    platform::DisplayObjectContainer* _bar = nullptr;
    KWLabel* _title = nullptr;
    std::string _titleText;
    KWButtonNavigation* _backButton = nullptr;
    KWButtonNavigation* _sideMenuButton = nullptr;
    platform::DisplayObjectContainer* _rewardView = nullptr;
    platform::Button* _rewardButton = nullptr;
    platform::Button* _tipsButton = nullptr;
    platform::DisplayObject* _avatar = nullptr;
    std::int32_t _avatarChildID = 0;
    bool _barShown = false;
    platform::TweenHandle _pulse;
    platform::ScopedConnection _keyDown;
    platform::ScopedConnection _avatarLoad;
};

} // namespace kwibo
