#pragma once

#include "app/model/constants/Constants.h"
#include "app/model/constants/LayoutConstants.h"
#include "app/model/constants/ScreenMetrics.h"
#include "app/nativeExtensions/PushNotification.h"
#include "app/nativeExtensions/TAVOUtils.h"
#include "support/ProcessStateGuard.h"

#include <memory>
#include <utility>

namespace kwibo::testing {

// The app's process-wide state on top of the platform's: the screen metrics
// start-up writes into Constants and LayoutConstants, and the single
// instances of the two native extensions. It keeps what it finds and puts it
// back when it goes, as ProcessStateGuard does for the platform (which it
// holds). The extensions' instances are set aside, so getInstance under the
// guard makes a new one for the device the test sets up; that one goes with
// the guard. Guards nest. Declared before any runtime or view a fixture
// makes, so those are gone before the metrics and instances come back.
//
// Header only, for the screenshot tools too: suites link the app and
// kwibo_test_state.
class AppStateGuard {
public:
    AppStateGuard()
        : metrics_(applied()), tavoUtils_(TAVOUtils::exchangeInstance(nullptr)),
          pushNotification_(PushNotification::exchangeInstance(nullptr))
    {}
    AppStateGuard(const AppStateGuard&) = delete;
    AppStateGuard& operator=(const AppStateGuard&) = delete;
    ~AppStateGuard()
    {
        PushNotification::exchangeInstance(std::move(pushNotification_));
        TAVOUtils::exchangeInstance(std::move(tavoUtils_));
        metrics_.apply();
    }

private:
    // What ScreenMetrics::apply last wrote (or the design values), in the
    // form that writes it again.
    static ScreenMetrics applied()
    {
        ScreenMetrics m;
        m.stageScaleFactor = Constants::stageScaleFactor();
        m.contentScaleFactor = Constants::contentScaleFactor();
        m.extraScreenWidth = Constants::extraScreenWidth();
        m.extraScreenHeight = Constants::extraScreenHeight();
        m.stageWidth = Constants::stageWidth();
        m.stageHeight = Constants::stageHeight();
        m.navBarSize = LayoutConstants::navBarSize();
        return m;
    }

    // First: the platform's settings come back last.
    ProcessStateGuard processState_;
    ScreenMetrics metrics_;
    std::unique_ptr<TAVOUtils> tavoUtils_;
    std::unique_ptr<PushNotification> pushNotification_;
};

} // namespace kwibo::testing
