#pragma once

// The shell of the app as the root view builds it: a themed screen whose
// shared manager holds the four shared folders, the context over a root
// container, and the navigation view with every screen registered, on the
// stage with its mediator. Used by the navigation tests and the screenshot
// tool.

#include "app/context/AppContext.h"
#include "app/events/VanillaEvent.h"
#include "app/model/children/ChildrenModel.h"
#include "app/model/constants/EventConstants.h"
#include "app/theme/ThemedScreen.h"
#include "app/view/main/AppScreens.h"
#include "app/view/navigator/NavigatorView.h"
#include "platform/display/DisplayObjectContainer.h"

#include <memory>
#include <string>
#include <utility>

namespace kwibo::testing {

class NavigatorShell {
public:
    explicit NavigatorShell(int width = 320, int height = 480, std::string market = "us",
                            platform::RuntimeOptions runtime = {})
        : _screen(
              ThemedScreen::Options{.width = width,
                                    .height = height,
                                    .market = std::move(market),
                                    .extraFolders = {"general/navigation", "general/reward", "general/tip_question"},
                                    .theme = true,
                                    .scaleToDPI = true,
                                    .applicationDirectory = {},
                                    .runtime = std::move(runtime)}),
          _root(_screen.stage().emplaceChild<platform::DisplayObjectContainer>()),
          _context(platform::Context::create<AppContext>(*_root, _screen.viewTree(), _screen.harness().runtime(),
                                                         &AppScreens::mapMediators))
    {
        auto navigator = std::make_unique<NavigatorView>(_screen.services(), _screen.assets());
        AppScreens::registerAll(*navigator);
        _navigator = _root->addChild(std::move(navigator));
        _children = _context->injector().getInstance<ChildrenModel>();
    }
    ~NavigatorShell()
    {
        // Views before the context, so their mediators go while it stands.
        _screen.stage().disposeChild(_root);
    }
    NavigatorShell(const NavigatorShell&) = delete;
    NavigatorShell& operator=(const NavigatorShell&) = delete;

    ThemedScreen& screen() { return _screen; }
    platform::HeadlessHarness& harness() { return _screen.harness(); }
    AppContext& context() { return *_context; }
    NavigatorView& navigator() { return *_navigator; }
    ChildrenModel& children() { return *_children; }

    void dispatch(VanillaEvent event) { _context->dispatchEvent(event); }
    void changeScreen(std::shared_ptr<ScreenVO> screenVO)
    {
        dispatch(VanillaEvent(EventConstants::CHANGE_SCREEN, std::move(screenVO)));
    }
    // Lets every transition under way end.
    void settle(double seconds = 1.1) { _screen.harness().advance(seconds); }

private:
    ThemedScreen _screen;
    platform::DisplayObjectContainer* _root;
    std::unique_ptr<AppContext> _context;
    NavigatorView* _navigator = nullptr;
    std::shared_ptr<ChildrenModel> _children;
};

} // namespace kwibo::testing
