/*
 * Brings the app up in stages and routes launch links. The constructor wires the context and the
 * listeners, entering the stage starts the loading of the shared assets, and a finished queue
 * leads to the build of theme, navigator and side menu. A link may arrive at any of these stages,
 * so its child id is kept and tried again at the end of the build, when a children list arrives
 * and whenever the navigator turns idle. The login and list flags, kept up to date from bus
 * events, decide whether it opens, waits or is dropped.
 */
#include "app/view/main/MainView.h"

#include "app/context/AppContext.h"
#include "app/events/VanillaEvent.h"
#include "app/model/constants/Constants.h"
#include "app/model/constants/EventConstants.h"
#include "app/model/constants/LayoutConstants.h"
#include "app/model/constants/ScreenConstants.h"
#include "app/model/general/ScreenVO.h"
#include "app/theme/KWTheme.h"
#include "app/view/general/ViewServices.h"
#include "app/view/main/AppScreens.h"
#include "app/view/navigator/NavigatorView.h"
#include "app/view/sidemenu/SideMenuView.h"
#include "platform/assets/AssetManager.h"
#include "platform/debug/DebugConsole.h"
#include "platform/device/AppInvocation.h"
#include "platform/device/InvokeEvent.h"
#include "platform/display/EventType.h"
#include "platform/display/Stage.h"
#include "platform/media/SoundPlayer.h"
#include "platform/runtime/Runtime.h"
#include "platform/stageview/StageViewTree.h"
#include "platform/text/NumberReader.h"
#include "platform/text/PercentUnescape.h"
#include "platform/time/FrameClock.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenProperty.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>

namespace kwibo {

namespace {

constexpr const char* kLinkScheme = "kwibo://";

// A JSON value as a 32-bit child id: numbers and decimal texts cut toward
// zero and wrapped; anything else 0. Texts go through the one strict number
// rule, so the result never depends on the process locale.
std::int32_t toChildID(const nlohmann::json& value)
{
    // For example 12.9 gives 12 and 4294967298 wraps to 2. Booleans, null, arrays and objects
    // reach the final 0, which callers treat as no child.
    if (value.is_number()) {
        return platform::NumberReader::toInt32(value.get<double>());
    }
    if (value.is_string()) {
        return platform::NumberReader::toInt32(value.get_ref<const std::string&>());
    }
    return 0;
}

} // namespace

MainView::MainView(platform::Runtime& runtime, std::optional<AvatarLoader::URLTemplate> avatars) : _runtime(runtime)
{
    // The context takes a reference to the view tree, so the tree is created first and, being
    // declared first, is destroyed after it.
    _viewTree = std::make_unique<platform::StageViewTree>(runtime.stage());
    // Its start-up runs when this view enters the stage, so every mapping is
    // in place before the build adds the first view.
    _context = std::make_unique<AppContext>(*this, *_viewTree, runtime, &AppScreens::mapMediators);
    if (avatars) {
        _avatars = std::make_unique<AvatarLoader>(runtime.http(), runtime.bitmapDecoder(), runtime.pngEncoder(),
                                                  runtime.store(), _context->fileCache(), std::move(*avatars));
    }

    _connections.emplace_back(addEventListener(platform::EventType::AddedToStage, *this, [this](platform::Event&) {
        // A view can enter the stage more than once; the asset manager's presence shows that
        // loading has already begun.
        if (!_assetManager) {
            handleAddedToStage();
        }
    }));
    _connections.emplace_back(_context->addEventListener(EventConstants::TOGGLE_SIDE_MENU, *this,
                                                         [this](platform::Event& e) { toggleSideMenu(e); }));
    // One handler takes all five types and tells them apart by name. It also hears the
    // change-screen events this class dispatches itself, and passes over those for the meter.
    for (const char* type : {EventConstants::LOGIN_SUCCESS, EventConstants::LOGIN_FAILED, EventConstants::CHANGE_SCREEN,
                             EventConstants::REQUEST_CHILDREN_SUCCESS, EventConstants::REQUEST_CHILDREN_FAILED}) {
        _connections.emplace_back(
            _context->addEventListener(type, *this, [this](platform::Event& e) { handleBus(e); }));
    }
    // Listening starts here and not in the build, so a link that launches the app is remembered
    // while the assets still load.
    _connections.emplace_back(runtime.invocation().addEventListener(
        platform::InvokeEvent::INVOKE, *this, [this](platform::Event& e) { handleInvokedFromURL(e); }));
}

MainView::~MainView() = default;

void MainView::dispose()
{
    // Listeners go first, so no event reaches a view that is partly taken down. The children are
    // disposed before the theme, and the theme before the asset manager it was built on.
    _connections.clear();
    if (_assetManager) {
        _assetManager->purge();
    }
    platform::DisplayObjectContainer::dispose();
    _theme.reset();
    if (_assetManager) {
        _assetManager->dispose();
    }
}

void MainView::handleAddedToStage()
{
    _assetManager = std::make_unique<platform::AssetManager>(static_cast<float>(Constants::contentScaleFactor()),
                                                             _runtime.frameClock(), &_runtime.sounds());
    for (const char* folder : {"assets/general/theme/{0}x", "assets/general/navigation/{0}x",
                               "assets/general/reward/{0}x", "assets/general/tip_question/{0}x"}) {
        _assetManager->enqueueFolder(folder);
    }
    _assetManager->loadQueue([this](double ratio) {
        // The callback reports progress, and only a full ratio schedules the build, after a short
        // delay.
        if (ratio >= 1.0) {
            _runtime.frameClock().delayCall(*this, BUILD_DELAY_SECONDS, [this] { buildUI(); });
        }
    });
}

void MainView::buildUI()
{
    // A second scheduled build returns here, so the navigator and the menu are created once.
    if (_initialized) {
        return;
    }
    _theme = std::make_unique<KWTheme>(*stage(), *_assetManager, _runtime.store());

    // Every view below reaches the runtime through these; the runtime
    // outlives this view.
    const ViewServices services = ViewServices::of(_runtime);
    auto navigator = std::make_unique<NavigatorView>(services, *_assetManager, _avatars.get());
    AppScreens::registerAll(*navigator);
    _navigator = addChild(std::move(navigator));
    // This is the retry for a link that could not open because a transition was running.
    _connections.emplace_back(_navigator->signalIdle.add(*this, [this] { openWaitingLink(); }));

    auto sideMenu = std::make_unique<SideMenuView>(services, _avatars.get());
    // The closed position, which leaves a strip as wide as the bar on the stage. It must match
    // closedX in toggleSideMenu.
    sideMenu->setX(static_cast<float>(Constants::stageWidth() - LayoutConstants::navBarSize()));
    _sideMenu = addChild(std::move(sideMenu));

    _navigator->showScreen(std::make_shared<ScreenVO>(ScreenVO::loginRoot(std::string())));
    // Set before handlePush, which does nothing until the build is marked as done. That call picks
    // up a link that came in during loading.
    _initialized = true;
    handlePush();
}

void MainView::toggleSideMenu(platform::Event& event)
{
    if (!_navigator || !_sideMenu) {
        return;
    }
    platform::TweenEngine& tweens = _runtime.tweens();
    // A request during a slide is dropped, not queued, so the position test below never sees a
    // half-way x.
    if (tweens.isTweening(*_navigator) || tweens.isTweening(*_sideMenu)) {
        return;
    }
    bool open = false;
    auto* vanilla = dynamic_cast<VanillaEvent*>(&event);
    // An event without data toggles: the navigator at x 0 means the menu is closed, so it opens.
    // With data, the flag decides, and a missing flag closes.
    if (!vanilla || !vanilla->hasData()) {
        open = _navigator->x() == 0.0f;
    } else {
        open = vanilla->flag().value_or(false);
    }
    // With a stage 320 wide, a bar of 44 and a menu of 320, opening moves the navigator to -276
    // and the menu from 276 to 0. Closing puts them back at 0 and 276.
    const double closedX = Constants::stageWidth() - LayoutConstants::navBarSize();
    const double navigatorX = open ? -(_sideMenu->width() - LayoutConstants::navBarSize()) : 0.0;
    const double sideMenuX = open ? 0.0 : closedX;
    tweens.to(*_navigator, SLIDE_SECONDS,
              {platform::TweenProperty::of(*_navigator, "x", &platform::DisplayObject::x,
                                           &platform::DisplayObject::setX, navigatorX)});
    tweens.to(*_sideMenu, SLIDE_SECONDS,
              {platform::TweenProperty::of(*_sideMenu, "x", &platform::DisplayObject::x, &platform::DisplayObject::setX,
                                           sideMenuX)});
    // Never cancelled: each switch lands 2 s after its own slide began.
    tweens.delayedCall(*this, RETURN_OVERLAY_DELAY_SECONDS, [this, open] {
        if (_sideMenu) {
            _sideMenu->enableReturnOverlay(open);
        }
    });
}

std::optional<std::int32_t> MainView::readLaunchLink(const std::string& argument)
{
    // Decoding comes first because the scheme and the JSON may both arrive escaped.
    const std::string text = platform::PercentUnescape::unescape(argument);
    const auto start = text.find(kLinkScheme);
    if (start == std::string::npos) {
        return std::nullopt;
    }
    const auto from = start + std::char_traits<char>::length(kLinkScheme);
    const auto end = text.find(kLinkScheme, from);
    const std::string piece = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
    // The last argument turns exceptions off, so bad or empty text comes back as a discarded
    // value.
    const nlohmann::json json = nlohmann::json::parse(piece, nullptr, false);
    if (json.is_discarded() || json.is_null()) {
        return std::nullopt;
    }
    if (!json.is_object() || !json.contains("child_id")) {
        return 0;
    }
    return toChildID(json["child_id"]);
}

void MainView::handleInvokedFromURL(platform::Event& event)
{
    auto* invoke = dynamic_cast<platform::InvokeEvent*>(&event);
    if (!invoke || invoke->arguments().empty()) {
        return;
    }
    const auto childID = readLaunchLink(invoke->arguments().front());
    if (!childID) {
        platform::DebugConsole::line("launch link: not a kwibo:// link with JSON; ignored");
        return;
    }
    // A 0 is stored too and replaces an earlier id; handlePush then stops at it.
    _childID = *childID;
    _pushReceived = true;
    handlePush();
}

void MainView::handlePush()
{
    if (!_initialized || !_pushReceived || _childID == 0) {
        return;
    }
    // Without a parent logged in a link must not open any child's meter:
    // it waits for the next login's children list.
    if (!_loggedIn) {
        platform::DebugConsole::line("launch link: nobody is logged in yet; it waits for the next login");
        // There is room for one waiting link, so a later one replaces it.
        _waitingChildID = _childID;
        return;
    }
    // A newer link wins over one still waiting.
    _waitingChildID = 0;
    _context->eventDispatcher().dispatchEvent(VanillaEvent(
        EventConstants::CHANGE_SCREEN,
        std::make_shared<ScreenVO>(ScreenVO{
            .id = ScreenConstants::SCREEN_METER, .data = _childID, .backEnabled = false, .firstInStack = true})));
}

void MainView::openWaitingLink()
{
    // The list may arrive before or after the navigator turns idle. Both events call this method,
    // and whichever completes the conditions opens the link.
    if (_waitingChildID == 0 || !_loggedIn || !_childrenLoaded || !_navigator || !_navigator->isIdle()) {
        return;
    }
    // The navigator opens it only for a child of the list now loaded.
    const auto childID = std::exchange(_waitingChildID, 0);
    _context->eventDispatcher().dispatchEvent(VanillaEvent(
        EventConstants::CHANGE_SCREEN,
        std::make_shared<ScreenVO>(ScreenVO{
            .id = ScreenConstants::SCREEN_METER, .data = childID, .backEnabled = false, .firstInStack = true})));
}

void MainView::dropWaitingLink(const char* why)
{
    if (std::exchange(_waitingChildID, 0) != 0) {
        platform::DebugConsole::line(std::string("launch link: ") + why + "; dropped");
    }
}

void MainView::handleBus(platform::Event& event)
{
    const std::string& type = event.type();
    if (type == EventConstants::LOGIN_SUCCESS) {
        // A waiting link survives the login, but the list flag is reset so that it waits for this
        // parent's own children.
        _loggedIn = true;
        _childrenLoaded = false;
        return;
    }
    if (type == EventConstants::LOGIN_FAILED) {
        dropWaitingLink("the login failed");
        return;
    }
    if (type == EventConstants::REQUEST_CHILDREN_SUCCESS) {
        // A list that arrives with nobody logged in is ignored, so it cannot release a link.
        if (_loggedIn) {
            _childrenLoaded = true;
            openWaitingLink();
        }
        return;
    }
    if (type == EventConstants::REQUEST_CHILDREN_FAILED) {
        // Once a list is in, a failed later request leaves it in force, and a link waiting only
        // for an idle navigator is kept.
        if (!_childrenLoaded) {
            dropWaitingLink("the children list failed");
        }
        return;
    }
    // Only change-screen events get this far. One without a ScreenVO, or for another screen,
    // changes nothing here.
    auto* vanilla = dynamic_cast<VanillaEvent*>(&event);
    const auto screenVO = vanilla ? vanilla->screenVO() : nullptr;
    if (screenVO && screenVO->id == ScreenConstants::SCREEN_LOGIN && screenVO->firstInStack) {
        // A logout, or the session ended: the next parent's login must not
        // open this one's link.
        if (_loggedIn) {
            // With nobody logged in the link is kept: the login screen may be shown as root again
            // before the first login, and the link is still waiting for that login.
            dropWaitingLink("the parent logged out");
        }
        _loggedIn = false;
        _childrenLoaded = false;
    }
}

} // namespace kwibo
