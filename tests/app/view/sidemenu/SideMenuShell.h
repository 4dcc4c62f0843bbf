#pragma once

// The navigation shell with the side menu above the navigation view at its
// closed place, as the root view adds it, and the web service replaced by
// one that only counts its calls: the tests answer on the bus themselves.
// Every "TOGGLE_SIDE_MENU", "CHANGE_SCREEN" and "LOGOUT" is recorded. Used
// by the side menu's tests and the screenshot tool.

#include "app/events/VanillaEvent.h"
#include "app/model/constants/Constants.h"
#include "app/model/constants/EventConstants.h"
#include "app/model/constants/LayoutConstants.h"
#include "app/model/service/IWebService.h"
#include "app/view/navigator/NavigatorShell.h"
#include "app/view/sidemenu/AvatarLoader.h"
#include "app/view/sidemenu/SideMenuView.h"
#include "harness/HeadlessHarness.h"
#include "platform/display/Rectangle.h"
#include "platform/runtime/Runtime.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kwibo::testing {

class CountingWebService : public IWebService {
public:
    void setParser(std::shared_ptr<IWebServiceParser>) override {}
    void login(const std::shared_ptr<AccountVO>&) override { ++calls; }
    void logout() override
    {
        ++calls;
        ++logouts;
    }
    void versionCheck(const std::string&, const std::string&) override { ++calls; }
    void requestChildren() override { ++calls; }
    void requestCategories() override { ++calls; }
    void requestResults() override { ++calls; }
    void submitReward(const std::shared_ptr<RewardVO>&) override { ++calls; }

    int calls = 0;
    int logouts = 0;
};

// One bus event as the shell heard it.
struct HeardEvent {
    std::string type;
    std::optional<bool> flag;
    std::shared_ptr<ScreenVO> screen;
};

class SideMenuShell {
public:
    // With avatars, the rows load theirs through a loader on the runtime's
    // HTTP client, decoder, encoder and store and the context's file cache;
    // without, they show none.
    explicit SideMenuShell(int width = 320, int height = 480, std::string market = "us", bool avatars = false)
        : _shell(width, height, std::move(market)), _webService(std::make_shared<CountingWebService>())
    {
        if (avatars) {
            auto& runtime = harness().runtime();
            _avatars = std::make_unique<AvatarLoader>(runtime.http(), runtime.bitmapDecoder(), runtime.pngEncoder(),
                                                      runtime.store(), _shell.context().fileCache());
        }
        auto& injector = _shell.context().injector();
        injector.unmap<IWebService>();
        injector.mapValue<IWebService>(_webService);
        for (const char* type :
             {EventConstants::TOGGLE_SIDE_MENU, EventConstants::CHANGE_SCREEN, EventConstants::LOGOUT}) {
            _shell.context().addEventListener(type, [this](platform::Event& event) {
                auto& vanilla = static_cast<VanillaEvent&>(event);
                _heard.push_back({vanilla.type(), vanilla.flag(), vanilla.screenVO()});
            });
        }
        auto menu = std::make_unique<SideMenuView>(_shell.screen().services(), _avatars.get());
        menu->setX(static_cast<float>(closedX()));
        // Above the navigation view, as the root view adds it; its mediator
        // starts the folder load now.
        _menu = _shell.navigator().parent()->addChild(std::move(menu));
    }

    NavigatorShell& shell() { return _shell; }
    platform::HeadlessHarness& harness() { return _shell.harness(); }
    SideMenuView& menu() { return *_menu; }
    ChildrenModel& children() { return _shell.children(); }
    CountingWebService& webService() { return *_webService; }

    void dispatch(VanillaEvent event) { _shell.context().dispatchEvent(event); }
    // Lets the folder load, the build and any transition end.
    void settle(double seconds = 1.1) { _shell.settle(seconds); }

    static int closedX() { return Constants::stageWidth() - LayoutConstants::navBarSize(); }
    // Where the root view's slides leave the two views.
    void placeOpen()
    {
        _menu->setX(0.0f);
        _shell.navigator().setX(-static_cast<float>(closedX()));
    }

    // The stage point in the middle of a display object.
    platform::Point centreOf(const platform::DisplayObject& object)
    {
        harness().renderNow();
        const platform::Rectangle bounds = object.getBounds(&harness().stage());
        return {bounds.x + bounds.width / 2.0f, bounds.y + bounds.height / 2.0f};
    }
    void tap(const platform::DisplayObject& object)
    {
        const platform::Point at = centreOf(object);
        harness().tap(at.x, at.y);
    }

    std::vector<HeardEvent> takeHeard() { return std::exchange(_heard, {}); }

private:
    NavigatorShell _shell;
    std::unique_ptr<AvatarLoader> _avatars;
    std::shared_ptr<CountingWebService> _webService;
    SideMenuView* _menu = nullptr;
    std::vector<HeardEvent> _heard;
};

} // namespace kwibo::testing
