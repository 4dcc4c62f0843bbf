#pragma once

#include "app/KwiboOrdavel.h"
#include "app/view/main/MainView.h"
#include "app/view/navigator/NavigatorView.h"

#include <string>

namespace kwibo {

// What the running app's navigator shows, for the tools that drive the real
// app: the tour, the screenshot tools and the benchmarks. Header only: it
// reads the app, which the harness library itself does not link.
class ShownScreen {
public:
    // Null until the root view has built it.
    static NavigatorView* navigator(const KwiboOrdavel& app)
    {
        MainView* main = app.mainView();
        return main != nullptr ? main->navigator() : nullptr;
    }

    // The screen shown now as a V, or null (another screen, or none yet).
    template <typename V> static V* as(const KwiboOrdavel& app)
    {
        NavigatorView* shown = navigator(app);
        return shown != nullptr ? dynamic_cast<V*>(shown->currentScreen()) : nullptr;
    }

    // Screen `id` is shown and every transition has ended; unless
    // `busyAllowed`, its busy indicator is down too.
    static bool settledOn(const KwiboOrdavel& app, const std::string& id, bool busyAllowed = false)
    {
        NavigatorView* shown = navigator(app);
        return shown != nullptr && shown->isIdle() && shown->currentScreenVO() && shown->currentScreenVO()->id == id &&
               shown->currentScreen() != nullptr && (busyAllowed || !shown->currentScreen()->isLoaderShowing());
    }
};

} // namespace kwibo
