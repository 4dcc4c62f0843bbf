#pragma once

// What the screens' worlds share: the app's shell (theme, context,
// navigation view with every screen), analytics going to a recording sink
// in the session the entry class starts for the stored market, and the
// system browser replaced by a list of the links it is given; with the
// means to answer through a scripted web service instead of the app's own
// and to write bus events down. Each world adds its screen's own parts.

#include "app/events/VanillaEvent.h"
#include "app/model/constants/GAConstants.h"
#include "app/model/service/IWebService.h"
#include "app/view/navigator/NavigatorShell.h"
#include "platform/analytics/AnalyticsTracker.h"
#include "platform/analytics/RecordingAnalyticsSink.h"
#include "platform/display/DisplayObject.h"
#include "platform/events/Event.h"
#include "platform/runtime/RuntimeOptions.h"
#include "support/FakeBrowser.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kwibo::testing {

class ShellWorld {
public:
    ShellWorld(int width, int height, std::string market, platform::RuntimeOptions runtime)
        : _shell(width, height, std::move(market), std::move(runtime)),
          _sink(std::make_shared<platform::RecordingAnalyticsSink>())
    {
        platform::AnalyticsTracker::setSupportedOverride(true);
        auto& tracker = _shell.harness().runtime().analytics();
        tracker.setSink(_sink);
        tracker.startNewSession(GAConstants::SESSION_KEY_PRODUCTION_US);
    }

    ~ShellWorld()
    {
        auto& tracker = _shell.harness().runtime().analytics();
        tracker.stopSession();
        tracker.setSink(nullptr);
    }

    ShellWorld(const ShellWorld&) = delete;
    ShellWorld& operator=(const ShellWorld&) = delete;

    NavigatorShell& shell() { return _shell; }
    NavigatorView& navigator() { return _shell.navigator(); }
    platform::HeadlessHarness& harness() { return _shell.harness(); }
    platform::RecordingAnalyticsSink& analytics() { return *_sink; }

    // The analytics events (no page views) since the sink was last cleared.
    std::vector<platform::AnalyticsHit> events() const
    {
        std::vector<platform::AnalyticsHit> out;
        for (const auto& hit : _sink->hits()) {
            if (hit.kind == platform::AnalyticsHit::Kind::Event) {
                out.push_back(hit);
            }
        }
        return out;
    }

    void tapCentre(const platform::DisplayObject& object)
    {
        const auto bounds = object.getBounds(&_shell.harness().stage());
        _shell.harness().tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }

protected:
    // `web` answers the app's requests instead of its own service.
    void answerWith(std::shared_ptr<IWebService> web)
    {
        auto& injector = _shell.context().injector();
        injector.unmap<IWebService>();
        injector.mapValue<IWebService>(std::move(web));
    }

    // `heard` gets every event of these types on the bus.
    void listen(std::initializer_list<const char*> types, const std::function<void(VanillaEvent&)>& heard)
    {
        for (const char* type : types) {
            _shell.context().addEventListener(
                type, [heard](platform::Event& event) { heard(static_cast<VanillaEvent&>(event)); });
        }
    }

    NavigatorShell _shell;

public:
    // The links handed to the runtime's browser; after the shell, so it goes
    // before the runtime.
    FakeBrowser browser{_shell.harness().runtime().browser()};

private:
    std::shared_ptr<platform::RecordingAnalyticsSink> _sink;
};

} // namespace kwibo::testing
