#pragma once

#include "app/model/children/ChildVO.h"
#include "app/model/constants/ColorConstants.h"
#include "app/view/general/ScreenView.h"
#include "platform/display/Point.h"
#include "platform/signals/Signal.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kwibo::platform {
class Event;
class NineSliceImage;
class ScrollContainer;
class TouchEvent;
} // namespace kwibo::platform

namespace kwibo {

class AvatarLoader;
class ChildCell;
class IconCell;
class LabelCell;
class SideMenuCell;
class SolidColorImage;

// The panel that slides in from the right over the screens: the parent's
// children and the settings, about and log-out rows. A screen view that the
// root view adds once, slides and never disposes; the presenter never shows
// it. Its own first navBarSize points hold only the return overlay, which
// lies over the strip of the navigation bar that stays visible while the
// menu is open.
class SideMenuView : public ScreenView {
public:
    // Row ids. Add child and my subscriptions have no rows; their signals
    // are reached only by a row built with their id.
    static constexpr int ID_CHILD = 10;
    static constexpr int ID_ADD_CHILD = 11;
    static constexpr int ID_MY_SUBSCRIPTIONS = 12;
    static constexpr int ID_SETTINGS = 13;
    static constexpr int ID_ABOUT_KWIBO = 14;
    static constexpr int ID_LOGOUT = 15;

    // The texture folder, for AssetManager::scaledFolder.
    static constexpr const char* FOLDER = "side_menu";
    static constexpr std::uint32_t BACKGROUND_COLOR = ColorConstants::COLOR_LIGHT_GRAY;
    // A design point of the 320 x 480 layout.
    static constexpr platform::Point TIP_POSITION{106, 66};

    // The child rows' avatars come through `avatars` (it must outlive the
    // view); none: the rows show none.
    explicit SideMenuView(const ViewServices& services, AvatarLoader* avatars = nullptr);
    ~SideMenuView() override;

    // Replaces the child rows, children in reverse order right under the
    // "my children" header; the active child's row is selected. The first
    // non-empty list of the installation shows the menu's tip.
    void updateChildren(const ChildList& children, const std::shared_ptr<ChildVO>& activeChild);
    // Makes the return overlay visible and touchable, or neither.
    void enableReturnOverlay(bool enabled);
    // A locale file has been loaded: relabels the fixed rows and the tip
    // (the child rows show first names and stay). The tip exists only once
    // a locale file has been loaded, so it never shows a bare key.
    void updateLanguages();

    void dispose() override;

    // Null until built.
    SolidColorImage* returnOverlay() const { return _returnOverlay; }
    SolidColorImage* background() const { return _background; }
    platform::NineSliceImage* shadow() const { return _shadow; }
    platform::ScrollContainer* list() const { return _list; }
    LabelCell* childrenHeader() const { return _childrenHeader; }
    LabelCell* kwiboHeader() const { return _kwiboHeader; }
    IconCell* settingsRow() const { return _settingsRow; }
    IconCell* aboutRow() const { return _aboutRow; }
    IconCell* logoutRow() const { return _logoutRow; }
    // Top to bottom, as the list shows them.
    const std::vector<ChildCell*>& childRows() const { return _childRows; }
    bool hasTip() const { return _tipAdded; }

    platform::Signal<> signalReturnOverlayHit;
    platform::Signal<int> signalChildSelected;
    platform::Signal<> signalAddChild;
    platform::Signal<> signalMySubscriptions;
    platform::Signal<> signalSettings;
    platform::Signal<> signalAboutKwibo;
    platform::Signal<> signalLogout;

protected:
    void onInitCompleteHook() override;

private:
    IconCell* addIconRow(const char* texture, const char* labelKey, int id);
    void listenToRow(SideMenuCell& row);
    void removeChildRows();
    void addTipOnce();
    void handleCellTouch(platform::Event& event);
    void handleReturnOverlayTouch(platform::TouchEvent& event);

    struct PendingChildren {
        ChildList children;
        std::shared_ptr<ChildVO> activeChild;
    };

    int _contentWidth = 0;
    bool _built = false;
    bool _languageLoaded = false;
    bool _tipAdded = false;
    SolidColorImage* _returnOverlay = nullptr;
    SolidColorImage* _background = nullptr;
    platform::NineSliceImage* _shadow = nullptr;
    platform::ScrollContainer* _list = nullptr;
    LabelCell* _childrenHeader = nullptr;
    LabelCell* _kwiboHeader = nullptr;
    IconCell* _settingsRow = nullptr;
    IconCell* _aboutRow = nullptr;
    IconCell* _logoutRow = nullptr;
    std::vector<ChildCell*> _childRows;
    AvatarLoader* _avatars = nullptr;
    // A children list that came before the build.
    std::optional<PendingChildren> _pendingChildren;
};

} // namespace kwibo
