#pragma once

#include "app/view/sidemenu/AvatarLoader.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/signals/Connection.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kwibo::platform {
class AssetManager;
class Event;
class Runtime;
class StageViewTree;
} // namespace kwibo::platform

namespace kwibo {

class AppContext;
class KWTheme;
class NavigatorView;
class SideMenuView;

// The root of the display list, for the app's whole life. It creates the
// context with itself as the context view, loads the four folders the whole
// app shares, builds the theme, the navigation view with its screens and
// the side menu, shows the login screen, slides the side menu when the bus
// asks, and turns a launch link into a request for a child's meter screen.
class MainView : public platform::DisplayObjectContainer {
public:
    static constexpr double BUILD_DELAY_SECONDS = 0.15;
    static constexpr double SLIDE_SECONDS = 0.3;
    static constexpr double RETURN_OVERLAY_DELAY_SECONDS = 2.0;

    // The context gets `runtime`'s services, which must outlive the view.
    // With `avatars`, the navigation bar and the side menu's rows show the
    // children's pictures, loaded from that URL template (an empty one: the
    // stored market's host) through the context's file cache; without, none.
    explicit MainView(platform::Runtime& runtime, std::optional<AvatarLoader::URLTemplate> avatars = std::nullopt);
    ~MainView() override;

    void dispose() override;

    AppContext& context() { return *_context; }
    bool initialized() const { return _initialized; }
    NavigatorView* navigator() const { return _navigator; }
    SideMenuView* sideMenu() const { return _sideMenu; }
    platform::AssetManager* sharedAssets() const { return _assetManager.get(); }
    bool pushReceived() const { return _pushReceived; }
    std::int32_t childID() const { return _childID; }

    // The child id of a launch link ("kwibo://" followed by JSON with
    // `child_id`), after decoding its percent escapes; none when the link is
    // not one (no "kwibo://", or not JSON, or the JSON null), 0 when it has no
    // usable child id.
    static std::optional<std::int32_t> readLaunchLink(const std::string& argument);

private:
    void handleAddedToStage();
    void buildUI();
    void toggleSideMenu(platform::Event& event);
    void handleInvokedFromURL(platform::Event& event);
    void handlePush();
    // Opens the waiting link's meter once this login's children list is in
    // and the presenter takes requests.
    void openWaitingLink();
    void dropWaitingLink(const char* why);
    void handleBus(platform::Event& event);

    platform::Runtime& _runtime;
    std::unique_ptr<platform::StageViewTree> _viewTree;
    std::unique_ptr<AppContext> _context;
    std::unique_ptr<platform::AssetManager> _assetManager;
    std::unique_ptr<KWTheme> _theme;
    // After the context: it uses the context's cache, so it goes first.
    std::unique_ptr<AvatarLoader> _avatars;
    NavigatorView* _navigator = nullptr;
    SideMenuView* _sideMenu = nullptr;
    bool _initialized = false;
    bool _pushReceived = false;
    std::int32_t _childID = 0;
    // A parent is logged in from a login success until the login screen
    // becomes the root again; links wait for that.
    bool _loggedIn = false;
    // The children list has come since the last login.
    bool _childrenLoaded = false;
    // A link read while nobody was logged in waits for the next login's
    // children list (never acted on for the parent before); 0 for none.
    std::int32_t _waitingChildID = 0;
    std::vector<platform::ScopedConnection> _connections;
};

} // namespace kwibo
