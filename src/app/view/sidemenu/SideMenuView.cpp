/*
 * Builds the sliding menu panel once, then keeps its rows in step with the children list and the
 * loaded language. Either can arrive before the build: updateChildren parks its list,
 * updateLanguages leaves a flag, and onInitCompleteHook catches up on both. Row taps all end in
 * handleCellTouch, which turns the row's id into a signal; the view itself navigates nowhere. The
 * row and image pointers are set by the build and cleared by dispose, with _built telling the two
 * states apart.
 */
#include "app/view/sidemenu/SideMenuView.h"

#include "app/Loc.h"
#include "app/model/constants/Constants.h"
#include "app/model/constants/GAConstants.h"
#include "app/model/constants/LayoutConstants.h"
#include "app/model/constants/StoreKeyConstants.h"
#include "app/view/locale/LocaleKeyConstants.h"
#include "app/view/sidemenu/ChildCell.h"
#include "app/view/sidemenu/IconCell.h"
#include "app/view/sidemenu/LabelCell.h"
#include "app/view/utils/SolidColorImage.h"
#include "app/view/utils/Utils.h"
#include "platform/analytics/AnalyticsTracker.h"
#include "platform/assets/AssetManager.h"
#include "platform/debug/DebugConsole.h"
#include "platform/display/EventType.h"
#include "platform/display/NineSliceImage.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"
#include "platform/events/DataEvent.h"
#include "platform/scrolling/ScrollContainer.h"
#include "platform/scrolling/VerticalLayout.h"

#include <optional>
#include <utility>

namespace kwibo {

using Key = LocaleKeyConstants;

namespace {

// The shadow's stretchable centre, in the texture's own points.
constexpr platform::Rectangle kShadowGrid{0, 0, 2, 2};

float points(int value)
{
    return static_cast<float>(value);
}

// Takes the tracker as an argument and touches no member, so it can run after a listener has
// disposed the menu. Sends nothing where analytics is not supported.
void trackSideMenuEvent(platform::AnalyticsTracker& analytics, const char* action)
{
    if (platform::AnalyticsTracker::isSupported()) {
        analytics.trackEvent(GAConstants::SIDEMENU, action);
    }
}

} // namespace

SideMenuView::SideMenuView(const ViewServices& services, AvatarLoader* avatars)
    : ScreenView(services), _avatars(avatars)
{}

SideMenuView::~SideMenuView() = default;

void SideMenuView::onInitCompleteHook()
{
    const int stageWidth = Constants::stageWidth();
    const int stageHeight = Constants::stageHeight();
    const int barSize = LayoutConstants::navBarSize();
    setWidth(points(stageWidth));
    // The strip of one bar size on the left belongs to the overlay; the rest starts to its right.
    // With a stage of 320 and a bar of 50, the rows are 270 wide and begin at x = 50.
    _contentWidth = stageWidth - barSize;

    // Invisible until the root view switches it on after an opening slide;
    // while invisible it lets touches through to the bar below.
    _returnOverlay = emplaceChild<SolidColorImage>(ColorConstants::COLOR_TRANS, barSize, stageHeight, true);
    _returnOverlay->setVisible(false);
    _returnOverlay->addEventListener(platform::EventType::Touch, this, &SideMenuView::handleReturnOverlayTouch);

    _background = emplaceChild<SolidColorImage>(BACKGROUND_COLOR, _contentWidth, stageHeight);
    _background->setX(points(barSize));

    if (auto texture = _assetManager->getTexture("border_shadow")) {
        // Read before the texture is moved into the image, as the pointer can't be used
        // afterwards.
        const float shadowWidth = texture->width();
        _shadow = emplaceChild<platform::NineSliceImage>(std::move(texture), kShadowGrid);
        _shadow->setSize(shadowWidth, points(stageHeight));
        _shadow->setX(points(barSize));
    } else {
        platform::DebugConsole::line("SideMenuView: no \"border_shadow\" texture; the menu has no shadow");
    }

    _list = emplaceChild<platform::ScrollContainer>();
    _list->setLayout(std::make_unique<platform::VerticalLayout>());
    _list->setSize(points(_contentWidth), points(stageHeight));
    _list->setX(points(barSize));

    // Has to stay the list's first child: updateChildren inserts the child rows at index 1, right
    // behind it.
    _childrenHeader = _list->emplaceChild<LabelCell>(Loc(Key::MY_CHILDREN), _contentWidth);
    _kwiboHeader = _list->emplaceChild<LabelCell>(Loc(Key::MY_KWIBO), _contentWidth);
    _settingsRow = addIconRow("icon_settings", Key::SETTINGS, ID_SETTINGS);
    _aboutRow = addIconRow("icon_about_kwibo", Key::ABOUT_KWIBO, ID_ABOUT_KWIBO);
    _logoutRow = addIconRow("icon_logout", Key::LOGOUT, ID_LOGOUT);
    // Set before the parked list is replayed below; otherwise updateChildren would only park it
    // again.
    _built = true;

    // The tip comes before the children, because updateChildren shows tips only if one has been
    // added.
    if (_languageLoaded) {
        addTipOnce();
    }
    // The exchange empties the member before the call, so a parked list is shown once.
    if (auto pending = std::exchange(_pendingChildren, std::nullopt)) {
        updateChildren(pending->children, pending->activeChild);
    }
    ScreenView::onInitCompleteHook();
}

IconCell* SideMenuView::addIconRow(const char* texture, const char* labelKey, int id)
{
    auto* row = _list->emplaceChild<IconCell>(_assetManager->getTexture(texture), Loc(labelKey), _contentWidth);
    // handleCellTouch picks the signal by this id; a row left at 0 would match no case and its
    // taps would do nothing.
    row->setID(id);
    listenToRow(*row);
    return row;
}

void SideMenuView::listenToRow(SideMenuCell& row)
{
    row.addEventListener(platform::EventType::Triggered, *this,
                         [this](platform::Event& event) { handleCellTouch(event); });
}

void SideMenuView::updateChildren(const ChildList& children, const std::shared_ptr<ChildVO>& activeChild)
{
    // A second list that arrives before the build overwrites the first, so the newest one is
    // shown.
    if (!_built) {
        // Shown once the rows exist.
        _pendingChildren = PendingChildren{children, activeChild};
        return;
    }
    removeChildRows();

    // For children A, B, C the list under the header grows as A, then B A, then C B A. _childRows
    // is filled from the front in the same way, so its entry i is the list's child i + 1.
    for (const auto& child : children) {
        if (!child) {
            continue;
        }
        // Compared by id, not by pointer, so the active child may be a different object from the
        // one in the list. Without an active child no row is selected.
        const bool selected = activeChild && activeChild->id == child->id;
        auto row =
            std::make_unique<ChildCell>(child->id, child->firstname.value_or(""), _contentWidth, selected, _avatars);
        // The child rows share one id; the tag carries the child's own id to signalChildSelected.
        row->setID(ID_CHILD);
        row->setTag(child->id);
        listenToRow(*row);
        // Each goes right under the header, above the ones before it: the
        // last child shows first.
        _childRows.insert(_childRows.begin(), _list->addChildAt(std::move(row), 1));
    }

    // A flag that was never stored loads as false, which lets the first list through.
    if (!_childRows.empty() && _tipAdded &&
        !Utils::loadEncryptedBoolean(services().store, StoreKeyConstants::FIRST_RUN_SIDE_MENU)) {
        // Without a tip (no locale file yet) the flag waits for a list that
        // can show it.
        Utils::saveEncryptedBoolean(services().store, StoreKeyConstants::FIRST_RUN_SIDE_MENU, true);
        showTips();
    }
}

void SideMenuView::removeChildRows()
{
    while (!_childRows.empty()) {
        // The pointer leaves _childRows before its row is disposed, so the vector holds no
        // disposed row at any point.
        ChildCell* row = _childRows.back();
        _childRows.pop_back();
        _list->disposeChild(row);
    }
}

// Does nothing before the build or after dispose, and the request is not remembered.
void SideMenuView::enableReturnOverlay(bool enabled)
{
    if (_returnOverlay != nullptr) {
        _returnOverlay->setVisible(enabled);
    }
}

void SideMenuView::updateLanguages()
{
    // Set even before the build, which reads it to decide whether to add the tip.
    _languageLoaded = true;
    if (!_built) {
        return;
    }
    _childrenHeader->updateLabel(Loc(Key::MY_CHILDREN));
    _kwiboHeader->updateLabel(Loc(Key::MY_KWIBO));
    _settingsRow->updateLabel(Loc(Key::SETTINGS));
    _aboutRow->updateLabel(Loc(Key::ABOUT_KWIBO));
    _logoutRow->updateLabel(Loc(Key::LOGOUT));
    if (_tipAdded) {
        // Index 0 is the tip from addTipOnce, the one tip this view adds.
        setTipText(0, Loc(Key::TIP_SIDE_MENU_1));
    } else {
        addTipOnce();
    }
}

void SideMenuView::addTipOnce()
{
    if (_tipAdded) {
        return;
    }
    _tipAdded = true;
    addTip(Loc(Key::TIP_SIDE_MENU_1), TIP_POSITION);
}

void SideMenuView::handleCellTouch(platform::Event& event)
{
    // A triggered event without a cell's id and tag is ignored.
    const auto* trigger = dynamic_cast<const platform::DataEvent<SideMenuCell::Trigger>*>(&event);
    if (trigger == nullptr) {
        return;
    }
    // Copied: a listener may rebuild the rows, this one among them.
    const SideMenuCell::Trigger row = trigger->data();
    // Taken first: the event is sent after the listeners, which may dispose
    // the menu.
    platform::AnalyticsTracker& analytics = services().analytics;
    // After a dispatch the cases use only the two locals above, not the view's members.
    switch (row.id) {
    case ID_CHILD:
        signalChildSelected.dispatch(row.tag);
        trackSideMenuEvent(analytics, GAConstants::EVT_SWITCH_USER);
        break;
    case ID_ADD_CHILD:
        signalAddChild.dispatch();
        break;
    case ID_MY_SUBSCRIPTIONS:
        signalMySubscriptions.dispatch();
        break;
    case ID_SETTINGS:
        signalSettings.dispatch();
        break;
    case ID_ABOUT_KWIBO:
        signalAboutKwibo.dispatch();
        break;
    case ID_LOGOUT:
        signalLogout.dispatch();
        trackSideMenuEvent(analytics, GAConstants::EVT_LOGOUT);
        break;
    default:
        break;
    }
}

void SideMenuView::handleReturnOverlayTouch(platform::TouchEvent& event)
{
    // Reacts when the finger lifts, not when it lands, and looks at the first touch only.
    if (event.touches().empty() || event.touches().front().phase() != platform::TouchPhase::Ended) {
        return;
    }
    signalReturnOverlayHit.dispatch();
}

void SideMenuView::dispose()
{
    // Only the pointers are dropped here, ahead of the base class's dispose. With _built false, a
    // later updateChildren just parks its list and updateLanguages returns early.
    _childRows.clear();
    _pendingChildren.reset();
    _returnOverlay = nullptr;
    _background = nullptr;
    _shadow = nullptr;
    _list = nullptr;
    _childrenHeader = nullptr;
    _kwiboHeader = nullptr;
    _settingsRow = nullptr;
    _aboutRow = nullptr;
    _logoutRow = nullptr;
    _built = false;
    ScreenView::dispose();
}

} // namespace kwibo
